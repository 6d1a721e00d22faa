// The tank's drive: the route it plans in thought, the turn and the step it posts for every cell,
// where its points end the drive, the sight tests that never stop it, and the drives to nowhere.
#include "ai_fixture.h"

#include <fstream>
#include <sstream>

using namespace aitest;

namespace {

std::string ReadLog(const char* name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<u8> Params(const Command& command) {
    std::vector<u8> bytes(Command::kParamSize);
    command.GetParams(bytes.data());
    return bytes;
}

class DriveTest : public AiTest {
protected:
    // A tank of three by three cells: type 0 the third side's, 1 and 2 German.
    Vehicle* AddTank(i16 type, i32 x, i32 y, i16 ap = 2000) {
        Vehicle* v = Enter(new Vehicle(type, 3, 3));
        v->groupCount = type == 1 ? 1 : 2;
        v->groups[0].pack = v->groups[1].pack = &scenario->vehiclePack;
        PutOn(v, x, y);
        v->SetupSprite();
        v->attributes.actionPoints = ap;
        v->attributes.maxActionPoints = ap;
        scenario->livingObjectsList.Add(v);
        (type == 0 ? scenario->frenchObjectsList : scenario->germanObjectsList).Append(v);
        v->ai = type == 0 ? scenario->thirdAI : scenario->germanAI;
        v->thinkRoutine = &AI::ThinkTank;
        return v;
    }
    // The cumulative costs of the drive from the tank's cell to (x, y).
    std::vector<i32> DriveCosts(Vehicle* tank, i32 x, i32 y) {
        scenario->tileMap->ResetPathData();
        GenStack<PathInfo>* path = scenario->tileMap->FindDrivePath(tank, At(x, y), kMoveDrive);
        std::vector<i32> costs;
        while (!path->IsEmpty()) {
            costs.push_back(path->Pop().cost);
        }
        delete path;
        return costs;
    }
    void Drive(Vehicle* tank, Cell* destination) {
        currentPlayer = tank;
        Sent().clear();
        tank->ai->DriveTo(destination);
    }
    // The orders the tank posted for itself, in order.
    std::vector<SentOrder> OwnOrders(const LivingObject* unit) const {
        std::vector<SentOrder> own;
        for (const SentOrder& o : Sent()) {
            if (o.objectId == unit->GetId()) {
                own.push_back(o);
            }
        }
        return own;
    }
};

// On open ground a step of the three-by-three tank costs nine cells' halves of 100 (450), or of
// 141 on the diagonal (9 x 70 = 630). The drive posts a turn and a step for every cell while the
// running total stays within the points, then puts the tank back where it stands.
TEST_F(DriveTest, PostsATurnAndAStepPerCellWithinThePoints) {
    struct Case {
        i32 toX, toY;
        i16 points;
        u8 direction;
        u16 stepCost;
        i32 steps;
    } cases[] = {
        {8, 3, 2250, 2, 450, 5}, // the whole route, the last step exactly on the points
        {8, 3, 2249, 2, 450, 4}, // one point short of the last step
        {8, 3, 450, 2, 450, 1},  {8, 3, 449, 2, 450, 0}, // not even the first
        {8, 8, 3150, 3, 630, 5},                         // south-east
    };
    ApplyOrders() = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toX << "," << c.toY << " with " << c.points);
        Vehicle* tank = AddTank(2, 3, 3, c.points);
        Drive(tank, At(c.toX, c.toY));
        const std::vector<SentOrder> own = OwnOrders(tank);
        ASSERT_EQ(own.size(), static_cast<size_t>(2 * c.steps));
        EXPECT_EQ(own.size(), Sent().size()); // nobody else is on the map to spot it
        for (i32 i = 0; i < c.steps; ++i) {
            const SentOrder& turn = own[2 * i];
            const SentOrder& step = own[2 * i + 1];
            EXPECT_EQ(turn.type, 2);
            EXPECT_EQ(Params(turn.command), (std::vector<u8>{0, 0, c.direction, 0, 0, 0, 0, 1, 0}));
            EXPECT_EQ(step.type, static_cast<i32>(CommandType::Walk));
            const u8 x = static_cast<u8>(4 + i);
            const u8 y = static_cast<u8>(c.toY == 3 ? 3 : 4 + i);
            EXPECT_EQ(Params(step.command),
                      (std::vector<u8>{x, y, c.direction, static_cast<u8>(c.stepCost & 0xFF),
                                       static_cast<u8>(c.stepCost >> 8), 0, 0, 1, 0}));
        }
        // Planned in thought: the whole footprint is back on its first cells, none left ahead.
        EXPECT_EQ(CellOf(tank), At(3, 3));
        for (i32 x = 3; x < 12; ++x) {
            for (i32 y = 3; y < 11; ++y) {
                const bool under = x < 6 && y < 6;
                EXPECT_EQ(At(x, y)->contents.Contains(tank), under) << x << "," << y;
            }
        }
        EXPECT_TRUE(Draws().asked.empty());
        tank->MoveToContainer(nullptr);
        scenario->germanObjectsList.Detach(tank);
    }
    const std::string log = ReadLog("eventlog.txt");
    EXPECT_NE(log.find("Driving to 8,3"), std::string::npos);
    EXPECT_NE(log.find("Driving to 8,8"), std::string::npos);
}

// Every watcher of the American list and of the tank's other enemy list spots it as it goes,
// none of them stops it, and nobody's own side is asked.
TEST_F(DriveTest, WatchersSpotTheTankButNeverStopIt) {
    Soldier* american = American(12, 10);
    GiveGun(american, 5, 8);
    Soldier* german = German(14, 10);
    GiveGun(german, 1, 5);
    Soldier* french = American(16, 10);
    GiveGun(french, 5, 8);
    scenario->usObjectsList.Detach(french);
    scenario->frenchObjectsList.Append(french);
    french->attributes.nation = 2;
    french->ai = scenario->thirdAI;
    french->playerControlled = 0;
    ApplyOrders() = false;
    struct Case {
        i16 type;
        bool germanSees, frenchSees;
    } cases[] = {{2, false, true}, {0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Vehicle* tank = AddTank(c.type, 3, 3, 2250);
        Drive(tank, At(8, 3));
        EXPECT_EQ(OwnOrders(tank).size(), 10u);
        auto spots = [&](Soldier* watcher) {
            i32 n = 0;
            for (const SentOrder& o : OwnOrders(watcher)) {
                if (o.type == static_cast<i32>(CommandType::Spot)) {
                    EXPECT_EQ(o.command.GetTargetId(), tank->GetId());
                    ++n;
                }
            }
            return n;
        };
        // Only recorded, the spot is made again in every cell.
        EXPECT_EQ(spots(american), 5);
        EXPECT_EQ(spots(german), c.germanSees ? 5 : 0);
        EXPECT_EQ(spots(french), c.frenchSees ? 5 : 0);
        // A tank is seen without a roll, and being seen asks for no reaction.
        EXPECT_TRUE(Draws().asked.empty());
        tank->MoveToContainer(nullptr);
        scenario->germanObjectsList.Detach(tank);
        scenario->frenchObjectsList.Detach(tank);
    }
}

// No destination: one line to the error log and nothing else. A destination it cannot reach or
// its own cell: the drive is logged and posts nothing.
TEST_F(DriveTest, DrivesToNowherePostNothing) {
    Vehicle* tank = AddTank(2, 3, 3);
    for (i32 y = 0; y < Height(); ++y) {
        Wall(12, y);
    }
    ApplyOrders() = false;
    Drive(tank, nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(ReadLog("errorlog.txt").find("DRIVE: dest = NULL"), std::string::npos);
    EXPECT_EQ(ReadLog("eventlog.txt").find("Driving to"), std::string::npos);

    for (Cell* to : {At(16, 3), At(3, 3)}) {
        Drive(tank, to);
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(CellOf(tank), At(3, 3));
    }
    const std::string log = ReadLog("eventlog.txt");
    EXPECT_NE(log.find("Driving to 16,3"), std::string::npos);
    EXPECT_NE(log.find("Driving to 3,3"), std::string::npos);
}

// The tank's routine with nobody in view drives towards its side's objective: the best cell
// its points reach is the next one east, and the drive there is the routine's whole step.
TEST_F(DriveTest, TankRoutineDrivesTowardsTheObjective) {
    Vehicle* tank = AddTank(2, 3, 3, 1000);
    Germans().lookedAround = 1;
    Germans().SetPoint(20, 3, 1);
    ApplyOrders() = false;
    ThinkOnce(tank);
    const std::vector<SentOrder> own = OwnOrders(tank);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].type, 2);
    EXPECT_EQ(Params(own[0].command), (std::vector<u8>{0, 0, 2, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(own[1].type, static_cast<i32>(CommandType::Walk));
    EXPECT_EQ(Params(own[1].command), (std::vector<u8>{4, 3, 2, 450 & 0xFF, 450 >> 8, 0, 0, 1, 0}));
    EXPECT_EQ(turnEnded, 0);
    EXPECT_EQ(CellOf(tank), At(3, 3));
    EXPECT_NE(ReadLog("eventlog.txt").find("Driving to 4,3"), std::string::npos);
}

} // namespace
