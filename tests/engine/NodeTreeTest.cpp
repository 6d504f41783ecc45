// The tree's preconditions: a change that would give a node two owners or make a loop is refused
// loudly. Release builds log it and leave the tree as it was; builds with assertions stop.
#include "base/Check.h"
#include "engine/Node.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using bb::engine::Node;

namespace {

struct Case {
    const char* name;
    const char* message; // part of the error line
    /// Builds a small tree, breaks the rule and checks that the tree did not change (when the
    /// refusal returns). Every node it makes is freed once, whatever happens.
    std::function<void()> breakRule;
};

/// Hands a node that its parent owns to another node, through `add`: a second owner, refused and
/// never deleted there.
void addListedChild(Node& (Node::*add)(std::unique_ptr<Node>)) {
    Node root("Root"), other("Other");
    Node& listed = root.createChild("Listed");
    (other.*add)(std::unique_ptr<Node>(&listed));
    EXPECT_EQ(listed.parent(), &root);
    EXPECT_EQ(root.childCount(), 1u);
    EXPECT_EQ(other.childCount(), 0u);
}

const Case kCases[] = {
    {"a child that already has a parent", "already has a parent", [] { addListedChild(&Node::addChild); }},
    {"a child that already has a parent, added without notifications", "already has a parent",
     [] { addListedChild(&Node::addChildQuiet); }},
    {"a node added to itself", "cannot be added below itself",
     [] {
         auto root = std::make_unique<Node>("Root");
         root->addChild(std::unique_ptr<Node>(root.get()));
         EXPECT_EQ(root->parent(), nullptr);
         EXPECT_EQ(root->childCount(), 0u);
     }},
    {"a node added below its own child", "cannot be added below itself",
     [] {
         auto owner = std::make_unique<Node>("Root");
         Node* root = owner.get();
         Node& child = root->createChild("Child");
         child.addChild(std::move(owner));
         // Refused and let go, since deleting it would delete the node it was added to.
         std::unique_ptr<Node> back(root);
         EXPECT_EQ(root->parent(), nullptr);
         EXPECT_EQ(child.childCount(), 0u);
     }},
    {"a node moved below its own child", "cannot be moved below itself",
     [] {
         Node root("Root");
         Node& a = root.createChild("A");
         Node& b = a.createChild("B");
         a.setParent(b);
         EXPECT_EQ(a.parent(), &root);
         EXPECT_EQ(b.parent(), &a);
         EXPECT_EQ(b.childCount(), 0u);
     }},
    {"a node moved into itself", "cannot be moved below itself",
     [] {
         Node root("Root");
         Node& a = root.createChild("A");
         a.setParent(a);
         EXPECT_EQ(a.parent(), &root);
         EXPECT_EQ(a.childCount(), 0u);
     }},
    {"a node without a parent moved", "has no parent to be moved from",
     [] {
         Node root("Root"), other("Other");
         root.setParent(other);
         EXPECT_EQ(root.parent(), nullptr);
         EXPECT_EQ(other.childCount(), 0u);
     }},
    {"a node detached from a node it is not a child of", "is not a child of",
     [] {
         Node root("Root"), other("Other");
         Node& a = root.createChild("A");
         EXPECT_EQ(other.detachChild(a), nullptr);
         EXPECT_EQ(a.parent(), &root);
     }},
};

TEST(NodeTree, BrokenRulesAreRefusedWithAnErrorLine) {
#ifndef NDEBUG
    // A build with assertions would stop at the first broken rule (the death test below); the
    // seam takes the release build's path here, so that it runs under the sanitizers too.
    bb::check::seams::refuseOnly = true;
#endif
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        c.breakRule();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("[error] precondition broken: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    bb::check::seams::refuseOnly = false;
}

TEST(NodeTree, TheRulesLeaveRightChangesAlone) {
    Node root("Root");
    Node& a = root.createChild("A");
    Node& b = root.createChild("B");
    ::testing::internal::CaptureStderr();
    a.setParent(root); // already there: nothing happens
    a.setParent(b);
    std::unique_ptr<Node> taken = b.detachChild(a);
    root.addChild(std::move(taken));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(a.parent(), &root);
    EXPECT_EQ(a.siblingIndex(), 1u);
    EXPECT_EQ(b.childCount(), 0u);
}

#ifndef NDEBUG
TEST(NodeTreeDeathTest, BrokenRulesStopABuildWithAssertions) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.breakRule(), c.message);
    }
}
#endif

} // namespace
