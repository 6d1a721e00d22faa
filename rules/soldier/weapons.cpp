// The soldier's weapon handlers: firing, throwing, hand-to-hand, taking a weapon in hand,
// loading, unjamming, the two mishaps of a shot and the explosion a blast shows.
#include "base/bytes.h"
#include "engine/display/animation.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/objects/items.h"
#include "model/objects/smoke.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"
#include "rules/combat/combat.h"
#include "rules/soldier/soldier_actions.h"

#include <cstdio>

using namespace soldieractions;

namespace {

// Carries out the orders that concern a soldier's weapon, from firing and loading to jams and
// blasts. Handlers check weapon and direction first and log a refusal before anything has changed.
// Shots and throws set facing and an animation, then leave the rest to the action states, while
// loading, jamming and breaking take effect within the call. Rounds belong to the clip in the gun,
// and the status icon is set after the gun has changed.
void LogRefused(const Soldier* s, const char* what) {
    char line[96];
    std::snprintf(line, sizeof line, "%s command of object %d refused: no weapon for it.", what,
                  s->GetId());
    WriteLogLine("eventlog.txt", line);
}

} // namespace

void Soldier::CommandFire(const u8* params) {
    ProjectileWeapon* gun = Combat::FirearmInHand(this);
    if (!gun || !gun->clip || params[2] > 7) {
        LogRefused(this, "Fire");
        return;
    }
    const u8 x = params[0];
    const u8 y = params[1];
    const u8 rounds = params[8];
    facing = params[2];
    // The rounds go when the order starts, not on the frame that sounds the shot, so the empty
    // check below already sees the new count.
    gun->clip->RemoveRounds(rounds);
    Host().CreateShotEffect(x, y, rounds);
    if (TwoPlayer() && !Host().IsLocalPlayersTurn()) {
        // On the other player's turn the view moves to the target, 10 cells right and 6 down from
        // the corner. A target at x 3 asks for -7.
        Host().ScrollTo(x - 10, y - 6);
    }
    SetAnimation(static_cast<i16>(32 + posture));
    actionState = &Soldier::StateFireRaise;
    if (gun->RoundsLoaded() < 1 && ShowsOwnWeaponIcon(this)) {
        SetWeaponStatusIcon(0);
    }
}

void Soldier::CommandThrow(const u8* params) {
    if (params[2] > 7) {
        LogRefused(this, "Throw");
        return;
    }
    facing = params[2];
    // Crouching has its own throw; standing and prone share 31.
    SetAnimation(posture == 0 ? 30 : 31);
    actionState = &Soldier::StateEndAnimStop;
}

void Soldier::CommandHandToHand(const u8* params) {
    if (params[2] > 7) {
        LogRefused(this, "HandToHand");
        return;
    }
    facing = params[2];
    SetAnimation(29);
    actionState = &Soldier::StateEndAnimPlain;
    // Hand-to-hand leaves the soldier standing, whatever his posture was.
    posture = 2;
}

void Soldier::CommandReadyWeapon(const u8* params) {
    ByteReader in(params, Command::kParamSize);
    const u16 weaponId = in.U16();
    Object* o = currentScenario ? currentScenario->GetObject(weaponId) : nullptr;
    // Only a weapon the soldier carries can be taken in hand.
    if (!o || !o->IsWeapon() || !Holds(o)) {
        LogRefused(this, "ReadyWeapon");
        return;
    }
    SetWeaponInHand(o);
    Host().RefreshInfoBar();
    if (!Host().IsLocalPlayersTurn()) {
        return;
    }
    ProjectileWeapon* gun = Combat::FirearmInHand(this);
    // The first match wins, so a gun both broken and empty shows as broken.
    if (!gun) {
        SetWeaponStatusIcon(-1);
    } else if (gun->IsBroken()) {
        SetWeaponStatusIcon(2);
    } else if (gun->IsJammed()) {
        SetWeaponStatusIcon(1);
    } else if (gun->RoundsLoaded() == 0) {
        SetWeaponStatusIcon(0);
    } else {
        SetWeaponStatusIcon(-1);
    }
}

void Soldier::CommandLoadWeapon(const u8*) {
    ProjectileWeapon* gun = Combat::FirearmInHand(this);
    if (!gun) {
        return;
    }
    for (Object* o : contents) {
        if (o->IsAmmunitionClip() && static_cast<AmmunitionClip*>(o)->clipType == gun->type) {
            gun->LoadClip(static_cast<AmmunitionClip*>(o));
            SetWeaponStatusIcon(-1);
            // Leaves the loop at once, so the walk over contents does not go on after LoadClip has
            // dealt with one of its clips. Without a matching clip nothing changes.
            return;
        }
    }
}

void Soldier::CommandUnjam(const u8*) {
    if (ProjectileWeapon* gun = Combat::FirearmInHand(this)) {
        gun->Unjam();
        SetWeaponStatusIcon(-1);
    }
}

void Soldier::CommandWeaponJams(const u8* params) {
    ProjectileWeapon* gun = Combat::FirearmInHand(this);
    if (!gun || !gun->clip) {
        LogRefused(this, "WeaponJams");
        return;
    }
    // The poster drew the share of the burst the jam wastes (Random(100)) and sent it along.
    const u16 draw = params[8];
    const u16 burst = gun->GetMaxBurst();
    const u16 loaded = gun->clip->GetRounds();
    if (loaded > 0) {
        // A burst cannot waste more than is loaded, so the smaller number is the base.
        const u16 n = burst < loaded ? burst : loaded;
        // With draw 50 and n 5 this gives 250 / 100 = 2, raised to 3 below. With draw 99 it gives
        // 4 and stays there. For draws under 100 at least one round is lost when n is 2 or more,
        // but never all n; when n is 1, none is.
        u16 w = static_cast<u16>(draw * n / 100);
        if (w + 1 < n) {
            ++w;
        }
        if (w > 0 && w <= loaded) {
            gun->clip->RemoveRounds(w);
        }
    }
    // The gun jams even when the clip is empty and no round was wasted.
    gun->Jam();
    if (ShowsOwnWeaponIcon(this)) {
        SetWeaponStatusIcon(1);
    }
}

void Soldier::CommandWeaponBreaks(const u8*) {
    ProjectileWeapon* gun = Combat::FirearmInHand(this);
    if (!gun || !gun->clip) {
        LogRefused(this, "WeaponBreaks");
        return;
    }
    gun->Break();
    if (ShowsOwnWeaponIcon(this)) {
        SetWeaponStatusIcon(2);
    }
}

void Soldier::CommandEffectAnimation(const u8* params) {
    Object* w = weaponInHand;
    Scenario* scn = currentScenario;
    if (!w || !w->IsWeapon() || !scn || !scn->tileMap) {
        LogRefused(this, "EffectAnimation");
        return;
    }
    const i32 x = params[0];
    const i32 y = params[1];
    const i32 t = static_cast<Weapon*>(w)->type;
    i32 sound = t;
    // Type 35 leaves a lasting smoke object on the map; other types show a passing effect.
    if (t == 35) {
        Cell* target = scn->tileMap->GetCell(x, y);
        if (!target) {
            LogRefused(this, "EffectAnimation");
            return;
        }
        Cell* origin = scn->tileMap->GetCell(x - 1, y - 1);
        auto* smoke = new Smoke();
        const i16 smokeId = scn->NextFreeObjectId(0);
        // The cloud joins the renderer and the lists only after Enter succeeds, so on failure it
        // can simply be deleted.
        if (smokeId < 0 || !scn->Enter(smoke, smokeId)) {
            delete smoke;
            WriteLogLine("errorlog.txt", "No free object id for a smoke cloud.");
            return;
        }
        smoke->SetTileZ(2);
        // Placed from the cell up and to the left of the target, or from the target itself at the
        // map's edge.
        smoke->PlaceOnCells(origin ? origin : target);
        smoke->SetupSprite();
        scn->spriteRenderer.Place(smoke);
        scn->activeObjectsList.Add(smoke);
        scn->smokeSet.Add(smoke);
        sound = 38;
    } else {
        const i32 image = t == 33 ? 5 : 2;
        if (Gef* fx = Host().GetEffectFrames(image)) {
            auto* effect = new FixedAnimation();
            effect->SetImage(fx);
            effect->Init(fx->GetFrameCount(), 1);
            effect->SetDelay(1);
            effect->SetSurface(Host().GetMapSurface());
            effect->SetClipRect(0, 0, 639, 351);
            effect->SetWorld(Host().GetMapView());
            // Cells are 32 pixels wide. For cell 10, 8 the effect sits at 288, 212, or at 288, 224
            // for type 33.
            effect->SetMapPosition(32 * x - 32, 32 * y - (t == 33 ? 32 : 44));
            Host().AddEffect(effect);
        }
    }
    Host().PlaySound(HostSound::Blast, sound);
    // An explosive is used up. Container, object table, hand and scenario lists let go of it
    // before the delete, so none of them keeps a dead pointer; w must not be used after that.
    if (w->IsExplosiveWeapon()) {
        w->MoveToContainer(nullptr);
        const u16 wid = w->GetId();
        // The slot is cleared only if it still holds this very object.
        if (wid < kObjectTableSize && scn->objectTable[wid] == w) {
            scn->objectTable[wid] = nullptr;
        }
        SetWeaponInHand(nullptr);
        scn->DropFromLists(w);
        delete w;
        Host().RefreshInfoBar();
    }
    // Empties the list of struck cells, so the next blast does not change them again.
    while (!scn->blastCells.IsEmpty()) {
        if (Cell* c = scn->blastCells.Pop()) {
            c->ChangeTile();
        }
    }
}
