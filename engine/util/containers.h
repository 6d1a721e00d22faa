// The program's collection templates: a stack, an ordered queue, a set of pointers, and a
// non-owning and an owning doubly linked list of pointers.
#pragma once

#include "engine/util/types.h"

#include <cstddef>
#include <vector>

// ---- GenStack ---------------------------------------------------------------------------------
// A stack of values. It owns its nodes, not what pointer values point to.
template <class T> class GenStack {
public:
    struct Node {
        T value;
        Node* next;
    };

    GenStack() = default;
    ~GenStack() { Flush(); }
    GenStack(const GenStack&) = delete;
    GenStack& operator=(const GenStack&) = delete;

    void Push(const T& value) {
        top = new Node{value, top};
        ++count;
    }
    // Takes the top value. On an empty stack nothing changes and a value-initialised T is
    // returned.
    T Pop() {
        if (!top) {
            return T{};
        }
        Node* node = top;
        T value = node->value;
        top = node->next;
        delete node;
        --count;
        return value;
    }
    // The top value without taking it; only valid when the stack is not empty.
    T& Top() { return top->value; }
    bool IsEmpty() const { return count == 0; }
    u32 Count() const { return count; }
    // Frees every node from the top down.
    void Flush() {
        while (top) {
            Node* next = top->next;
            delete top;
            top = next;
        }
        count = 0;
    }

    Node* top = nullptr;
    u32 count = 0;
};

// ---- GPPriorityQueue --------------------------------------------------------------------------
// The key of a queued item: by default the item's GetQueueKey(). A user may give its own key
// functor as the second template argument.
template <class T> struct DefaultQueueKey {
    i32 operator()(const T* item) const { return item->GetQueueKey(); }
};

// An ordered queue of pointers. Descending: an item goes before the first node whose key is
// less than or equal to its own; ascending: before the first whose key is greater than or equal
// to its own. So among equal keys the item inserted last comes out first. The keys are read
// when an item is inserted. The queue owns its nodes, not the items.
template <class T, class Key = DefaultQueueKey<T>> class GPPriorityQueue {
public:
    struct Node {
        T* item;
        Node* next;
        Node* prev;
    };

    explicit GPPriorityQueue(u8 ascendingOrder = 0) : ascending(ascendingOrder) {}
    ~GPPriorityQueue() { Flush(); }
    GPPriorityQueue(const GPPriorityQueue&) = delete;
    GPPriorityQueue& operator=(const GPPriorityQueue&) = delete;

    Node* Insert(T* item) {
        Key key;
        const i32 k = key(item);
        Node* before = head;
        Node* after = nullptr;
        while (before) {
            const i32 other = key(before->item);
            if (ascending ? other >= k : other <= k) {
                break;
            }
            after = before;
            before = before->next;
        }
        Node* node = new Node{item, before, after};
        if (after) {
            after->next = node;
        } else {
            head = node;
        }
        if (before) {
            before->prev = node;
        }
        return node;
    }
    // Removes and returns the head's item; null when empty.
    T* Pop() {
        if (!head) {
            return nullptr;
        }
        Node* node = head;
        T* item = node->item;
        head = node->next;
        if (head) {
            head->prev = nullptr;
        }
        delete node;
        return item;
    }
    // Unlinks the first node holding item: 1 when found, 0 otherwise.
    int Remove(T* item) {
        for (Node* node = head; node; node = node->next) {
            if (node->item != item) {
                continue;
            }
            if (node->prev) {
                node->prev->next = node->next;
            } else {
                head = node->next;
            }
            if (node->next) {
                node->next->prev = node->prev;
            }
            delete node;
            return 1;
        }
        return 0;
    }
    bool IsEmpty() const { return head == nullptr; }
    u32 Count() const {
        u32 n = 0;
        for (Node* node = head; node; node = node->next) {
            ++n;
        }
        return n;
    }
    void Flush() {
        while (head) {
            Node* next = head->next;
            delete head;
            head = next;
        }
    }

    Node* head = nullptr;
    u8 ascending = 0;
};

// ---- GOSet ------------------------------------------------------------------------------------
// A set of pointers (T is the pointer type, e.g. GOSet<Object*>) in insertion order without
// duplicates. It does not own the items.
template <class T> class GOSet {
public:
    explicit GOSet(u32 initialCapacity = 0) { items.reserve(initialCapacity); }

    // The position of item, or -1.
    i32 Find(T item) const {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] == item) {
                return static_cast<i32>(i);
            }
        }
        return -1;
    }
    bool Contains(T item) const { return Find(item) >= 0; }
    // Appends item when it is absent; true when it was added.
    bool Add(T item) {
        if (Find(item) >= 0) {
            return false;
        }
        items.push_back(item);
        return true;
    }
    // Removes the entry at a position, keeping the order of the others; nothing for a position
    // outside the set (-1 included).
    void RemoveAt(i32 position) {
        if (position < 0 || static_cast<std::size_t>(position) >= items.size()) {
            return;
        }
        items.erase(items.begin() + position);
    }
    // Removes item; true when it was there.
    bool Remove(T item) {
        const i32 position = Find(item);
        RemoveAt(position);
        return position >= 0;
    }
    u32 Count() const { return static_cast<u32>(items.size()); }
    bool IsEmpty() const { return items.empty(); }
    // Only for i < Count().
    T operator[](u32 i) const { return items[i]; }
    T Get(u32 i) const { return items[i]; }
    // Empties the set; deletes no item.
    void Flush() { items.clear(); }

    typename std::vector<T>::const_iterator begin() const { return items.begin(); }
    typename std::vector<T>::const_iterator end() const { return items.end(); }

    std::vector<T> items;
};

// ---- the doubly linked lists ------------------------------------------------------------------
// A doubly linked list of T* with one iteration cursor. Add puts an item at the head, Append at
// the tail; iteration runs from head to tail. An owning list deletes its items when they are
// detached, flushed or the list goes.
template <class T, bool Owning> class DoubleLinkedList {
public:
    struct Node {
        T* item;
        Node* next;
        Node* prev;
    };

    DoubleLinkedList() = default;
    ~DoubleLinkedList() { Flush(); }
    DoubleLinkedList(const DoubleLinkedList&) = delete;
    DoubleLinkedList& operator=(const DoubleLinkedList&) = delete;

    void Add(T* item) {
        Node* node = new Node{item, head, nullptr};
        if (head) {
            head->prev = node;
        } else {
            tail = node;
        }
        head = node;
        ++count;
    }
    void Append(T* item) {
        Node* node = new Node{item, nullptr, tail};
        if (tail) {
            tail->next = node;
        } else {
            head = node;
        }
        tail = node;
        ++count;
    }
    // Unlinks the first node holding item (an owning list deletes the item); true when found.
    // A cursor on that node moves to the next one.
    bool Detach(T* item) {
        Node* node = FindNode(item);
        if (!node) {
            return false;
        }
        Unlink(node);
        if (Owning) {
            delete item;
        }
        return true;
    }
    bool Contains(T* item) const { return FindNode(item) != nullptr; }
    // Empties the list; an owning list deletes the items.
    void Flush() { FreeNodes(Owning); }
    // Empties the list without deleting any item.
    void Forget() { FreeNodes(false); }
    u32 Count() const { return count; }
    bool IsEmpty() const { return count == 0; }
    T* GetHead() const { return head ? head->item : nullptr; }
    T* GetTail() const { return tail ? tail->item : nullptr; }

    // The cursor: Reset puts it on the head; Current is its item (null past the end); Next
    // steps and returns the new current item.
    void Reset() { cursor = head; }
    T* Current() const { return cursor ? cursor->item : nullptr; }
    T* Next() {
        if (cursor) {
            cursor = cursor->next;
        }
        return Current();
    }

    class Iterator {
    public:
        explicit Iterator(Node* n) : node(n) {}
        T* operator*() const { return node->item; }
        Iterator& operator++() {
            node = node->next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return node != other.node; }

    private:
        Node* node;
    };
    // Range iteration from head to tail; the list must not change during the walk.
    Iterator begin() const { return Iterator(head); }
    Iterator end() const { return Iterator(nullptr); }

    Node* head = nullptr;
    Node* tail = nullptr;
    Node* cursor = nullptr;
    u32 count = 0;

private:
    void FreeNodes(bool deleteItems) {
        while (head) {
            Node* next = head->next;
            if (deleteItems) {
                delete head->item;
            }
            delete head;
            head = next;
        }
        tail = cursor = nullptr;
        count = 0;
    }
    Node* FindNode(T* item) const {
        for (Node* node = head; node; node = node->next) {
            if (node->item == item) {
                return node;
            }
        }
        return nullptr;
    }
    void Unlink(Node* node) {
        if (cursor == node) {
            cursor = node->next;
        }
        if (node->prev) {
            node->prev->next = node->next;
        } else {
            head = node->next;
        }
        if (node->next) {
            node->next->prev = node->prev;
        } else {
            tail = node->prev;
        }
        delete node;
        --count;
    }
};

// Does not own its items.
template <class T> class GPDoubleLinkedList : public DoubleLinkedList<T, false> {};
// Owns its items: they are deleted on Detach, Flush and with the list.
template <class T> class GODoubleLinkedList : public DoubleLinkedList<T, true> {};
