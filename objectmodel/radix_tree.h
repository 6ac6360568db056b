#pragma once
// TRadixTree<T>: a text-keyed compressed prefix tree, optionally folding the
// case of a to z (only those 26 letters; every other character compares
// exactly). Keys are byte strings (UTF-8 text compares byte by byte). Keys
// are never removed one by one; Clear empties the tree. Root slots are
// indexed by the first (normalised) byte, so a lookup is one slot access and
// character comparisons along one path.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/errors.h"

namespace vrk::objectmodel {

enum class TRadixTreeOption { rtoCaseInsensitive };

// "Tree does not contain value for \"%s\"".
class ERadixTreeRangeError : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

template <class T>
class TRadixTree {
 public:
  class TRadixTreeNode {
   public:
    const std::string& NodeString() const { return text_; }
    int NodeStringLength() const { return static_cast<int>(text_.size()); }
    bool Initialized() const { return value_.has_value(); }
    const T& Value() const {
      if (!value_) throw ERadixTreeRangeError("Radix tree node \"" + text_ + "\" holds no value");
      return *value_;
    }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    const TRadixTreeNode& GetChild(int index) const { return *children_.at(index); }

   private:
    friend class TRadixTree;
    explicit TRadixTreeNode(std::string text) : text_(std::move(text)) {}
    std::string text_;
    std::optional<T> value_;
    std::vector<std::unique_ptr<TRadixTreeNode>> children_;
  };

  explicit TRadixTree(bool caseInsensitive = false) : caseInsensitive_(caseInsensitive) {}

  bool CaseInsensitive() const { return caseInsensitive_; }
  int NodesCount() const { return nodesCount_; }

  // Sets the value of the key, creating the nodes that are missing.
  void AddOrSet(std::string_view key, T value) {
    bool found = false;
    TRadixTreeNode* node = FindNode(key, true, found);
    node->value_ = std::move(value);
  }
  bool TryGetValue(std::string_view key, T& value) const {
    value = T{};
    bool found = false;
    TRadixTreeNode* node = const_cast<TRadixTree*>(this)->FindNode(key, false, found);
    if (!found || node == nullptr || !node->value_) return false;
    value = *node->value_;
    return true;
  }
  // Raises ERadixTreeRangeError "Tree does not contain value for \"%s\"".
  T GetValue(std::string_view key) const {
    T value{};
    if (!TryGetValue(key, value)) {
      throw ERadixTreeRangeError(VrkFormat("Tree does not contain value for \"%s\"", std::string(key).c_str()));
    }
    return value;
  }
  void Clear() {
    rootNodes_.clear();
    emptyStringNode_.reset();
    nodesCount_ = 0;
  }
  // The dump: one line per node, "+"/"-" (children or not), node text, full
  // key, "[*]" or "[o]" (value or not) and " (%d children)", children
  // indented by four blanks.
  std::vector<std::string> ToStringList() const {
    std::vector<std::string> lines;
    for (const auto& root : rootNodes_) {
      if (root) Dump(*root, "", "", lines);
    }
    return lines;
  }
  std::string AsText() const {
    std::string text;
    for (const std::string& line : ToStringList()) text += line + "\n";
    return text;
  }

 private:
  char NormalizeChar(char c) const {
    return (caseInsensitive_ && c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  std::string NormalizeText(std::string_view text) const {
    std::string result(text);
    for (char& c : result) c = NormalizeChar(c);
    return result;
  }
  TRadixTreeNode* CreateNode(std::string text) {
    ++nodesCount_;
    return new TRadixTreeNode(std::move(text));
  }

  TRadixTreeNode* FindNode(std::string_view key, bool create, bool& found) {
    found = false;
    if (key.empty()) {
      if (create && !emptyStringNode_) emptyStringNode_.reset(CreateNode(std::string()));
      found = emptyStringNode_ != nullptr;
      return emptyStringNode_.get();
    }
    const unsigned char c = static_cast<unsigned char>(NormalizeChar(key[0]));
    if (rootNodes_.size() <= c) {
      if (!create) return nullptr;
      rootNodes_.resize(c + 1);
    }
    if (!rootNodes_[c]) {
      if (!create) return nullptr;
      rootNodes_[c].reset(CreateNode(std::string(1, static_cast<char>(c))));
    }
    TRadixTreeNode* result = nullptr;
    DescendFrom(key, 0, rootNodes_[c].get(), create, result, found);
    return result;
  }

  void DescendFrom(std::string_view key, std::size_t from, TRadixTreeNode* node, bool create,
                   TRadixTreeNode*& result, bool& found) {
    const std::size_t rest = key.size() - from;
    if (rest < node->text_.size()) return;
    for (std::size_t i = 0; i < node->text_.size(); ++i) {
      if (NormalizeChar(key[from + i]) != node->text_[i]) return;
    }
    result = node;
    if (rest == node->text_.size()) {
      found = true;
      return;
    }
    const std::size_t childFrom = from + node->text_.size();
    for (auto& child : node->children_) {
      DescendFrom(key, childFrom, child.get(), create, result, found);
      if (found || result != node) break;
    }
    if (result == node && create) {
      TRadixTreeNode* created = CreateNode(NormalizeText(key.substr(childFrom)));
      AddChildSplitting(node, created);
      result = created;
      found = true;
    }
  }

  void AddChildSplitting(TRadixTreeNode* parent, TRadixTreeNode* created) {
    std::unique_ptr<TRadixTreeNode> newNode(created);
    for (int i = static_cast<int>(parent->children_.size()) - 1; i >= 0; --i) {
      TRadixTreeNode* child = parent->children_[i].get();
      std::size_t common = 0;
      while (common < child->text_.size() && common < newNode->text_.size() &&
             child->text_[common] == newNode->text_[common]) {
        ++common;
      }
      if (common == 0) continue;
      std::unique_ptr<TRadixTreeNode> taken = std::move(parent->children_[i]);
      parent->children_.erase(parent->children_.begin() + i);
      taken->text_.erase(0, common);
      if (common == newNode->text_.size()) {
        newNode->children_.push_back(std::move(taken));
        parent->children_.push_back(std::move(newNode));
      } else {
        std::unique_ptr<TRadixTreeNode> middle(CreateNode(newNode->text_.substr(0, common)));
        middle->children_.push_back(std::move(taken));
        newNode->text_.erase(0, common);
        middle->children_.push_back(std::move(newNode));
        parent->children_.push_back(std::move(middle));
      }
      return;
    }
    parent->children_.push_back(std::move(newNode));
  }

  void Dump(const TRadixTreeNode& node, const std::string& indent, const std::string& prefix,
            std::vector<std::string>& lines) const {
    std::string line = indent + (node.children_.empty() ? "-" : "+") + " " + node.text_ + " " + prefix +
                       node.text_ + " [" + (node.value_ ? "*" : "o") + "]";
    if (!node.children_.empty()) line += VrkFormat(" (%d children)", static_cast<int>(node.children_.size()));
    lines.push_back(line);
    for (const auto& child : node.children_) Dump(*child, indent + "    ", prefix + node.text_, lines);
  }

  bool caseInsensitive_;
  std::vector<std::unique_ptr<TRadixTreeNode>> rootNodes_;
  std::unique_ptr<TRadixTreeNode> emptyStringNode_;
  int nodesCount_ = 0;
};

}  // namespace vrk::objectmodel
