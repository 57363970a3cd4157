// Counted doubly linked list. The list owns its nodes; when the value is a
// pointer to an object with a virtual destructor, the node owns that object
// too and deletes it when the node goes or its value is replaced.
#pragma once

#include <new>
#include <type_traits>

#include "zvac/ZvException.h"

namespace zvac {

template <class T>
constexpr bool ZvListOwnsValue = std::is_pointer_v<T>&& std::is_class_v<std::remove_pointer_t<T>>&&
    std::has_virtual_destructor_v<std::remove_pointer_t<T>>;

template <class T>
class ZvList;

template <class T>
class ZvListNode {
 public:
  ZvListNode() = default;
  ZvListNode(const ZvListNode&) = delete;
  ZvListNode& operator=(const ZvListNode&) = delete;
  // A node destroyed while linked leaves its list first.
  ~ZvListNode() {
    if (m_pList) m_pList->Unlink(this);
    DropValue();
  }

  T& GetValue() { return m_value; }
  const T& GetValue() const { return m_value; }
  // Replaces the value; an owned object held before is deleted.
  void SetValue(T value) {
    if constexpr (ZvListOwnsValue<T>) {
      if (value == m_value) return;
    }
    DropValue();
    m_value = value;
  }
  ZvListNode* GetPrev() const { return m_pPrev; }
  ZvListNode* GetNext() const { return m_pNext; }

 private:
  friend class ZvList<T>;
  void DropValue() {
    if constexpr (ZvListOwnsValue<T>) {
      delete m_value;
      m_value = nullptr;
    }
  }

  T m_value{};
  ZvListNode* m_pPrev = nullptr;
  ZvListNode* m_pNext = nullptr;
  ZvList<T>* m_pList = nullptr;  // the list the node is linked in
};

template <class T>
class ZvList {
 public:
  using Node = ZvListNode<T>;

  ZvList() = default;
  ZvList(const ZvList&) = delete;
  ZvList& operator=(const ZvList&) = delete;
  virtual ~ZvList() { RemoveAll(); }

  // Creates a node with an empty value before the node at index; an index
  // that is negative or at or past the count appends at the tail.
  Node* InsertNew(int index) {
    Node* node = new (std::nothrow) Node;
    if (!node) ZV_THROW_NOMEMORY();
    return InsertNode(node, index);
  }

  // Links an unlinked node the same way; a node that is already linked (or
  // null) is left alone and null returned.
  Node* InsertNode(Node* node, int index) {
    if (!node || node->m_pList) return nullptr;
    Node* before = (index < 0 || index >= m_nCount) ? nullptr : GetAt(index);
    node->m_pNext = before;
    node->m_pPrev = before ? before->m_pPrev : m_pTail;
    (node->m_pPrev ? node->m_pPrev->m_pNext : m_pHead) = node;
    (before ? before->m_pPrev : m_pTail) = node;
    node->m_pList = this;
    ++m_nCount;
    return node;
  }

  // Unlinks a node of this list without destroying it; returns the new
  // count. A node of another list (or null) is left alone.
  int Unlink(Node* node) {
    if (!node || node->m_pList != this) return m_nCount;
    (node->m_pPrev ? node->m_pPrev->m_pNext : m_pHead) = node->m_pNext;
    (node->m_pNext ? node->m_pNext->m_pPrev : m_pTail) = node->m_pPrev;
    node->m_pPrev = node->m_pNext = nullptr;
    node->m_pList = nullptr;
    return --m_nCount;
  }

  // Unlinks and destroys a node of this list (and the value it owns).
  void Remove(Node* node) {
    if (!node || node->m_pList != this) return;
    Unlink(node);
    delete node;
  }

  void RemoveAll() {
    while (m_pHead) Remove(m_pHead);
  }

  Node* GetHead() const { return m_pHead; }
  Node* GetTail() const { return m_pTail; }
  int GetCount() const { return m_nCount; }

  // The node at index from the head, or null.
  Node* GetAt(int index) const {
    if (index < 0 || index >= m_nCount) return nullptr;
    Node* node = m_pHead;
    while (index-- > 0) node = node->m_pNext;
    return node;
  }

  // The first node holding value, or null.
  Node* Find(const T& value) const {
    for (Node* node = m_pHead; node; node = node->m_pNext)
      if (node->m_value == value) return node;
    return nullptr;
  }

 private:
  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  int m_nCount = 0;
};

}  // namespace zvac
