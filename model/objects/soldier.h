// The infantryman of the tactical map: the player's paratroopers, the German infantry and the
// third side's men. Built from a soldier file; drawn from the soldier sprite pack by model,
// weapon class and action.
#pragma once

#include "model/objects/living_object.h"
#include "model/objects/soldier_record.h"
#include "model/scenario/ddaytime.h"

class Cell;

// Six weapon classes by 38 animation ids: the entry within a model's 135 of the soldier pack,
// -1 where the class has no such animation.
constexpr u32 kSoldierWeaponClasses = 6;
constexpr u32 kSoldierAnimations = 38;
constexpr u32 kSoldierEntriesPerModel = 135;
extern const i16 SoldierFramesTable[kSoldierWeaponClasses][kSoldierAnimations];

// Demolition objectives: per mission act, the event whose still its marker shows while the act
// is not current (0 none) and the charges it needs (-1 the marker cannot complete it).
struct ActRequirement {
    i8 eventCode;
    i8 charges;
};
constexpr i32 kActCount = 27;
extern const ActRequirement ActRequirements[kActCount];

// The company's demolition charges: carried explosives of types 33 and 34 over usObjectsList.
i16 CountTeamDemolitionCharges();
void UseTeamDemolitionCharges(i16 amount);

class Soldier : public LivingObject {
public:
    using ActionState = void (Soldier::*)();

    // For the saved-map loader, which fills the rest.
    Soldier();
    // From a soldier file; draws the facing, then the posture.
    explicit Soldier(const SoldierRecord& record);
    ~Soldier() override;

    // ---- Object operations ----
    u8 GetType() const override { return 21; }
    bool IsSoldier() const override { return true; }
    void Draw(i32 x, i32 y) override;
    bool BlocksCell(Cell* cell) override;
    void Update() override;
    void SetupSprite() override;
    bool Load(ByteReader& in) override;
    bool Save(ByteWriter& out) override;

    // ---- living-object operations ----
    void ExecuteCommand(Command* command) override;
    bool IsUS() const override { return model == 0; }
    bool IsGerman() const override { return model != 0; }
    bool IsPlayerControlled() const override { return playerControlled != 0; }
    i16 GetRating1() const override;
    i16 GetRating2() const override;
    i16 GetRating5() const override;
    void SetWeaponInHand(Object* object) override;
    u8 GetPosture() const override { return posture; }
    void SetPosture(u8 p) override { posture = p; }
    u8 GetWeaponClass() const override { return weaponClass; }
    i32 GetCharacterNumber() const override { return characterNumber; }
    i32 GetExperience() const override;
    u8 CountClips(u8 type) const override;
    i8 GetMapExitDirection() const override;
    bool HasLineOfSightToCell(Cell* target, SightLine* los) override;
    bool HasLineOfSightTo(LivingObject* target, SightLine* los) override;
    bool HasLineOfSightToObject(Object* target, SightLine* los) override;
    bool CanSpot(Object* target) override;
    bool LookForObjects(GPDoubleLinkedList<Object>& list, u8 markVisible) override;
    i16 GetMorale() override;
    bool MoraleCheck(u8 good) override;
    void SetCarryOverCommand(Command* command) override;
    Command* GetCarryOverCommand() const override { return carryOverCommand; }

    // ---- the soldier file ----
    void SetModel(i8 classCode);
    i8 CountWeapons() const;
    i8 CountEquipmentItems() const;
    u16 GetCarriedWeight() const;
    bool ConsumeRation();
    // Rank and name from the soldier's file; an empty text when the file cannot be read.
    char* GetFullName(char* out, size_t outSize) const;
    bool HasCleaningKit() const;
    bool HasMedicalKit() const;
    bool HasMap() const;
    bool CarriesEquipment(i32 type) const;

    // ---- animation ----
    // The pack entry of an animation id for this soldier; -1 when the class has none.
    i32 AnimationEntry(i16 id) const;
    void SetAnimation(i16 id);
    bool IsAnimationDone() const;
    void EndAnimation();
    void StopAnimation();
    void SetKilledStill();
    void SetDownStill();
    bool HasFrameSet() const { return groups[0].frameSet != nullptr; }

    // ---- sight ----
    static bool ReactionFire(LivingObject* watcher, LivingObject* mover, i32 delay);
    void DropUnseenContacts(GPDoubleLinkedList<Object>& list);
    void RefreshSpotting();
    void DumpSpottedList() const;

    // ---- morale ----
    void MoraleCheckOwnSide(i32 mode, u8 good);
    void MoraleCheckOtherSide(i32 mode, u8 good);
    void Alert(u8 stress);

    // ---- cell events ----
    bool CheckCellEvents(Cell* cell);
    void TriggerCellEvents(Cell* cell);
    bool TripsTrap(Cell* cell);
    void SetOffTrap(Cell* cell);
    void CancelCharacterEvents();

    bool HasKnife() const;

    // ---- command handlers: each takes the command's nine parameter bytes ----
    void CommandWalk(const u8* params);
    void CommandRun(const u8* params);
    void CommandCrawl(const u8* params);
    void CommandDive(const u8* params);
    void CommandHide(const u8* params);
    void CommandHandToHand(const u8* params);
    void CommandStand(const u8* params);
    void CommandCrouch(const u8* params);
    void CommandProne(const u8* params);
    void CommandLookAround(const u8* params);
    void CommandReadOrders(const u8* params);
    void CommandExchange(const u8* params);
    void CommandFire(const u8* params);
    void CommandThrow(const u8* params);
    void CommandRally(const u8* params);
    void CommandFirstAid(const u8* params);
    void CommandReadyWeapon(const u8* params);
    void CommandLoadWeapon(const u8* params);
    void CommandUnjam(const u8* params);
    void CommandCutFree(const u8* params);
    void CommandExitMap(const u8* params);
    void CommandWait(const u8* params);
    void CommandEffectAnimation(const u8* params);
    void CommandTakeDamage(const u8* params);
    void CommandSpot(const u8* params);
    void CommandUnspot(const u8* params);
    void CommandType31(const u8* params);
    void CommandVehicleDestroyed(const u8* params);
    void CommandFaceAttacker(const u8* params);
    void CommandTakeCover(const u8* params);
    void CommandShotIncap(const u8* params);
    void CommandShotKilled(const u8* params);
    void CommandWounded(const u8* params);
    void CommandBlastIncap(const u8* params);
    void CommandBlastKilled(const u8* params);
    void CommandIncapacitated(const u8* params);
    void CommandDiesOfWounds(const u8* params);
    void CommandAttributeChange(const u8* params);
    void CommandPinned(const u8* params);
    void CommandEndTurn(const u8* params);
    void CommandMorale(const u8* params);
    void CommandStartThink(const u8* params);
    void CommandWeaponJams(const u8* params);
    void CommandWeaponBreaks(const u8* params);
    void CommandFlee(const u8* params);
    void CommandHold(const u8* params);
    void CommandSurrender(const u8* params);
    void CommandBeginTreatment(const u8* params);
    void CommandEndTreatment(const u8* params = nullptr);

    // ---- action states, one call per frame while the action plays ----
    void StateStepMove();
    void StateStepRun();
    void StateStepSlide();
    void StateEndAnim();
    void StateEndAnimPlain();
    void StateEndAnimStop();
    void StateEndAnimRefreshStop();
    void StateEndAnimRecheck();
    void StateEndAnimTurnAround();
    void StateEndAnimReverseFacing();
    void StateAnimThen();
    void StateLookSink();
    void StateFireRaise();
    void StateFireShot();
    void StateReverseThenStop();
    // The wait state: counts waitDelay down, then idle.
    void StateWaitTicks();
    void StateCoverRoll();
    void StateFallThenLie();
    void StateFallThenDie();
    void StateKnockBackRoll();
    void StateKnockDownRoll();
    void StateKnockBackLie();
    void StateKnockDownLie();
    void StateKnockBackDie();
    void StateKnockDownDie();
    void StateProneHitRoll();
    void StateRollBackThenLie();
    void StateProneHitRollDie();
    void StateRollBackThenDie();

    // Saved-record checks.
    static constexpr u8 kModelCount = 5;
    // Character numbers 0..157, one per soldier file "soldier%02i.dat" (file number = character
    // number + 1); the two-player files take 0..47 of them. The portraits, the campaign's
    // records and the events know no other.
    static constexpr i32 kCharacterCount = 158;

    ActionState actionState = nullptr;
    u8 model = 0;
    u8 weaponClass = 0;
    i32 reserved = 0;
    u8 playerControlled = 0;
    i32 characterNumber = 0;
    u8 posture = 2;
    DDayTime lastRation{};
    Command* carryOverCommand = nullptr;
    u8 keepMoving = 0;
    i32 experience = 0;

private:
    void MoraleSpread(i32 mode, u8 good, bool ownSide);
    // Shows frame of the loaded frame set as the still and detaches the set.
    void ShowStill(Gef* set, u32 frame);
};

// Walks that spread morale failures check each soldier at most once per chain.
struct MoraleChain;
