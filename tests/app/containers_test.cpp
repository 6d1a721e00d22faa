/*
 * Checks the pointer and value containers against small stack objects, so results can be compared
 * by address as well as by value. The queues hold borrowed items and order them by what
 * GetQueueKey returns, with the constructor argument choosing the direction: 1 pops the smallest
 * key first, 0 the largest. The set and the plain list also leave their items alone, while the
 * owning list deletes what is detached, flushed or still held when it is destroyed. Several cases
 * leave nodes behind on purpose, so the destructors are exercised too.
 */
#include "engine/util/containers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Keyed {
    i32 key;
    i32 GetQueueKey() const { return key; }
};

// The turn order of living objects: rating x 10000 + object id.
struct Unit {
    i16 rating;
    u16 id;
    i32 GetQueueKey() const { return rating * 10000 + id; }
};

// Empties the queue and returns the keys in the order popped. The loop relies on Pop giving null
// once nothing is left, and each key is read after its item has left the queue, so the items must
// outlive their nodes.
template <class Q> std::vector<i32> Drain(Q& queue) {
    std::vector<i32> keys;
    while (auto* item = queue.Pop()) {
        keys.push_back(item->GetQueueKey());
    }
    return keys;
}

TEST(GenStack, LastInFirstOut) {
    GenStack<int> stack;
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.Pop(), 0); // empty: nothing changes
    EXPECT_EQ(stack.Count(), 0u);
    for (int v : {1, 2, 3}) {
        stack.Push(v);
    }
    EXPECT_EQ(stack.Count(), 3u);
    EXPECT_EQ(stack.Pop(), 3);
    EXPECT_EQ(stack.Pop(), 2);
    EXPECT_EQ(stack.Pop(), 1);
    EXPECT_TRUE(stack.IsEmpty());

    // The destructor frees what is left (the sanitizer build reports leaks).
    GenStack<int> leftover;
    leftover.Push(7);
}

// The keys are 50012, 70003 and 50040, so b leads on rating, and c precedes a because the higher
// id breaks the tie.
TEST(GPPriorityQueue, TurnOrderDescending) {
    Unit a{5, 12}, b{7, 3}, c{5, 40};
    GPPriorityQueue<Unit> queue(0);
    queue.Insert(&a);
    queue.Insert(&b);
    queue.Insert(&c);
    EXPECT_EQ(queue.Pop(), &b);
    EXPECT_EQ(queue.Pop(), &c);
    EXPECT_EQ(queue.Pop(), &a);
    EXPECT_EQ(queue.Pop(), nullptr);
}

// Among equal keys the newest goes in front whichever way the queue is sorted.
TEST(GPPriorityQueue, EqualKeysLastInsertedFirst) {
    Keyed first{4}, two{2}, second{4};
    GPPriorityQueue<Keyed> ascending(1);
    ascending.Insert(&first);
    ascending.Insert(&two);
    ascending.Insert(&second);
    EXPECT_EQ(ascending.Pop(), &two);
    EXPECT_EQ(ascending.Pop(), &second);
    EXPECT_EQ(ascending.Pop(), &first);

    GPPriorityQueue<Keyed> descending(0);
    descending.Insert(&first);
    descending.Insert(&second);
    descending.Insert(&two);
    EXPECT_EQ(descending.Pop(), &second);
    EXPECT_EQ(descending.Pop(), &first);
    EXPECT_EQ(descending.Pop(), &two);
}

TEST(GPPriorityQueue, RemoveKeepsTheLinksIntact) {
    Keyed k[5] = {{1}, {5}, {3}, {4}, {2}};
    Keyed stranger{3};
    GPPriorityQueue<Keyed> queue(1);
    for (Keyed& item : k) {
        queue.Insert(&item);
    }
    // The stranger shares key 3 with a queued item, yet nothing is removed: the match is by
    // address, not by key.
    EXPECT_EQ(queue.Remove(&stranger), 0);
    EXPECT_EQ(queue.Count(), 5u);
    EXPECT_EQ(queue.Remove(&k[2]), 1); // middle
    EXPECT_EQ(queue.Remove(&k[0]), 1); // head
    EXPECT_EQ(queue.Remove(&k[1]), 1); // tail
    EXPECT_EQ(queue.Remove(&k[1]), 0);
    // Keys 2 and 4 remain, so this insertion has to link between two nodes whose neighbours were
    // all removed.
    Keyed late{3};
    queue.Insert(&late);
    EXPECT_EQ(Drain(queue), (std::vector<i32>{2, 3, 4}));
    // Nodes left at destruction are freed.
    queue.Insert(&k[0]);
}

TEST(GOSet, NoDuplicatesInInsertionOrder) {
    int a = 0, b = 0, c = 0;
    GOSet<int*> set(29);
    EXPECT_TRUE(set.Add(&a));
    EXPECT_TRUE(set.Add(&b));
    EXPECT_FALSE(set.Add(&a));
    EXPECT_TRUE(set.Add(&c));
    EXPECT_EQ(set.Count(), 3u);
    EXPECT_EQ(set.Find(&b), 1);
    EXPECT_EQ(set.Find(nullptr), -1);
    // With three items the valid indexes are 0 to 2; one outside either end changes nothing.
    set.RemoveAt(-1);
    set.RemoveAt(3);
    EXPECT_EQ(set.Count(), 3u);
    set.RemoveAt(0);
    EXPECT_EQ(set[0], &b);
    EXPECT_EQ(set[1], &c);
    EXPECT_TRUE(set.Remove(&c));
    EXPECT_FALSE(set.Remove(&c));
    set.Flush();
    EXPECT_TRUE(set.IsEmpty());
}

TEST(DoubleLinkedList, AddAtHeadAppendAtTail) {
    int a = 1, b = 2, c = 3, d = 4;
    GPDoubleLinkedList<int> list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    std::vector<int> seen;
    for (list.Reset(); list.Current(); list.Next()) {
        seen.push_back(*list.Current());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));

    list.Append(&d);
    seen.clear();
    for (int* item : list) {
        seen.push_back(*item);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 4}));
    EXPECT_EQ(list.Count(), 4u);
}

TEST(DoubleLinkedList, DetachFixesEndsAndCursor) {
    int a = 1, b = 2, c = 3, stranger = 9;
    GPDoubleLinkedList<int> list;
    list.Append(&a);
    list.Append(&b);
    list.Append(&c);
    EXPECT_FALSE(list.Detach(&stranger));
    list.Reset();
    list.Next(); // on b
    EXPECT_TRUE(list.Detach(&b));
    EXPECT_EQ(list.Current(), &c); // the cursor moved on
    // The item removed here is both the tail and the one under the cursor.
    EXPECT_TRUE(list.Detach(&c));
    EXPECT_EQ(list.GetTail(), &a);
    list.Append(&c);
    EXPECT_TRUE(list.Detach(&a));
    EXPECT_EQ(list.GetHead(), &c);
    EXPECT_EQ(list.Count(), 1u);
    list.Flush(); // the plain list deletes nothing: a, b, c are stack objects
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Current(), nullptr);
}

struct Counted {
    explicit Counted(int* counter) : deaths(counter) {}
    ~Counted() { ++*deaths; }
    int* deaths;
};

TEST(DoubleLinkedList, OwningListDeletesItsItems) {
    int deaths = 0;
    {
        GODoubleLinkedList<Counted> list;
        Counted* first = new Counted(&deaths);
        list.Add(first);
        list.Add(new Counted(&deaths));
        list.Add(new Counted(&deaths));
        // Detaching from the owning list deletes the item, so first dangles from here on.
        list.Detach(first);
        EXPECT_EQ(deaths, 1);
        list.Flush();
        EXPECT_EQ(deaths, 3);
        // Left in the list for its destructor, which makes the fourth death.
        list.Add(new Counted(&deaths));
    }
    EXPECT_EQ(deaths, 4);

    // A stack object must never be deleted by the list, so it has to be forgotten before the
    // list's scope ends.
    Counted kept(&deaths);
    {
        GODoubleLinkedList<Counted> list;
        list.Add(&kept);
        list.Forget(); // emptied without deleting
    }
    EXPECT_EQ(deaths, 4);
}

} // namespace
