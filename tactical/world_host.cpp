// What the map objects call of the tactical screen: the pointer modes, the info bar's spots, the
// effects, the sound slots, sight and the markers.
#include "engine/app/sound.h"
#include "engine/display/graph_primitive.h"
#include "engine/util/log.h"
#include "model/objects/living_object.h"
#include "net/relay/net_link.h"
#include "platform/dws.h"
#include "tactical/command_tables.h"
#include "tactical/info_bar.h"
#include "tactical/visibility.h"
#include "tactical/world.h"
#include "model/scenario/diary_page.h"

#include <cstdio>

namespace {

// Passes requests made through World on to the free functions, the info bar and the sound and
// effect tables. Where a request depends on an index, an entry or the info bar, a guard turns a
// bad one into no action, false or a null result. Sounds share one path: PlaySound picks a slot by
// kind and index, shot and blast slots are first filled from the weapon sounds, and Play hands the
// record to the sound library.
void Play(DigSound& sound) {
    if (!sound.playRecord.snd || sound.playRecord.length == 0) {
        return;
    }
    // The bits are added to the flags already in the record, so others set for the slot stay in
    // force.
    sound.playRecord.flags |= dws_dplay_SND | dws_dplay_LVOL | dws_dplay_RVOL;
    dws_DPlay(&sound.playRecord);
}

// A slot that its player fills with an entry of the weapon sounds before it plays.
void LoadAndPlay(DigSound& sound, i32 entry) {
    // With a negative entry or a closed pack nothing is loaded, and the slot plays again whatever
    // it last held.
    if (entry >= 0 && armsSounds.IsOpen()) {
        // The slot's volumes are kept aside and put back, so the levels set for it survive
        // whatever the load writes to the record.
        const u16 left = sound.playRecord.lvol;
        const u16 right = sound.playRecord.rvol;
        sound.LoadFromPack(armsSounds, entry, 0);
        sound.playRecord.lvol = left;
        sound.playRecord.rvol = right;
    }
    Play(sound);
}

} // namespace

bool World::IsTwoPlayerGame() const {
    // The leading :: is needed: without it the name finds this member, which would call itself
    // without end.
    return ::IsTwoPlayerGame();
}

void World::SetMouseModeBusy() {
    ::SetMouseModeBusy();
}

void World::SetMouseModeDefault() {
    ::SetMouseModeDefault();
}

void World::SetRightButtonHandler(bool installed) {
    mapPanel.SetHandler(WM_RBUTTONUP, installed ? &World::OnRButtonUpThunk : nullptr);
}

void World::SetEndTurnOffered(bool offered) {
    if (infoBar) {
        infoBar->OfferEndTurn(offered);
    }
}

void World::SetContinueMoveOffered(bool offered) {
    if (infoBar) {
        infoBar->OfferContinueMove(offered);
    }
}

void World::ShowUnitInMainView(LivingObject* unit) {
    if (infoBar) {
        infoBar->SetObject(unit);
    }
}

void World::RefreshInfoBar() {
    if (infoBar && infoBar->IsEnabled()) {
        infoBar->RefreshView();
    }
}

void World::EndCurrentTurn() {
    ::EndCurrentTurn();
}

void World::AddDiaryCasualty(const char* fullName) {
    currentDiaryPage.AppendLine(1, fullName);
}

GGraphPrimitive* World::GetMapSurface() {
    return &screen8;
}

Gef* World::GetEffectFrames(i32 index) {
    // The range is tested before the array is read. An index in range still gives null when its
    // image has no frames, so callers must check the result.
    if (index < 0 || index >= 7 || fxFrames[index].GetFrameCount() == 0) {
        return nullptr;
    }
    return &fxFrames[index];
}

Gef* World::GetVehicleEffectFrames(i32 facing) {
    // An empty image must never be animated.
    if (facing < 0 || facing >= 8 || vehicleEffectFrames[facing].GetFrameCount() == 0) {
        return nullptr;
    }
    return &vehicleEffectFrames[facing];
}

void World::PlaySound(HostSound slot, i32 index) {
    switch (slot) {
    case HostSound::Footstep:
        // One index runs across two tables: 3 plays stepSounds[3], 13 plays stepSounds2[3], and 20
        // is silent.
        if (index >= 0 && index < 10) {
            Play(stepSounds[index]);
        } else if (index >= 10 && index < 20) {
            Play(stepSounds2[index - 10]);
        }
        break;
    case HostSound::Shot:
        // Here the index is an entry of the weapon sounds, not a slot number.
        LoadAndPlay(shotSound, index);
        break;
    case HostSound::Blast:
        LoadAndPlay(blastSound, index);
        break;
    case HostSound::ExtraShot:
        if (index >= 0 && index < 4) {
            Play(strikeSounds[index]);
        }
        break;
    case HostSound::Voice:
        if (index >= 0 && index < 6) {
            Play(casualtySounds[index]);
        }
        break;
    case HostSound::Cow:
        if (index >= 0 && index < 2) {
            Play(cowSounds[index]);
        }
        break;
    }
}

void World::SetVisibility() {
    ::SetVisibility();
}

void World::SetDeparturePending() {
    departurePending = 1;
}

void World::ShakeAfterVehicleHit(i32 frames) {
    // Both timers are overwritten, not added to: a hit of 10 frames while 30 remain leaves 10.
    shakeTimer = frames;
    messageTimer = frames;
}

bool World::TurnEnded() const {
    return turnEnded != 0;
}

bool World::HasContinueHandler(i32 type) const {
    return type >= 0 && type < kMenuCommandCount && CommandContinueTable[type];
}

void World::RunContinueHandler(i32 type) {
    // Tested again here, so a type out of range or with an empty table entry does nothing.
    if (HasContinueHandler(type)) {
        CommandContinueTable[type]();
    }
}
