/*
 * Parses Newick text into a flat vector of nodes, with node 0 the root, each child's index in its
 * parent's Children and its Parent set. One cursor, At, walks the text once while Current names
 * the node being filled. '(' opens a first child, ',' climbs to the parent and opens a sibling,
 * ')' climbs and reads the closed node's label and length, and other text labels the current node.
 * Malformed text records a gtest failure and returns no nodes.
 */
#include "NewickTestSupport.h"

#include <gtest/gtest.h>

#include <string_view>

namespace wimmelfeld::test {

std::vector<TNewickNode> ParseNewick(const std::string& Text) {
    std::vector<TNewickNode> Nodes(1);
    int Current = 0;
    std::size_t At = 0;
    const auto ReadWord = [&Text, &At] {
        const std::size_t From = At;
        // A word runs to the next delimiter or the end of the text, and may be empty.
        while (At < Text.size() && std::string_view("(),:;").find(Text[At]) == std::string::npos)
            ++At;
        return Text.substr(From, At - From);
    };
    const auto Labels = [&] {
        Nodes[std::size_t(Current)].Label = ReadWord();
        if (At < Text.size() && Text[At] == ':') {
            ++At;
            Nodes[std::size_t(Current)].Length = ReadWord();
        }
    };
    const auto NewChild = [&Nodes, &Current] {
        Nodes.push_back({});
        Nodes.back().Parent = Current;
        Nodes[std::size_t(Current)].Children.push_back(int(Nodes.size() - 1));
        Current = int(Nodes.size() - 1);
    };
    for (;;) {
        if (At >= Text.size()) {
            ADD_FAILURE() << "no ';' at the end";
            return {};
        }
        const char C = Text[At];
        if (C == '(') {
            ++At;
            NewChild();
        } else if (C == ',') {
            ++At;
            Current = Nodes[std::size_t(Current)].Parent;
            // The root's Parent is -1, so climbing from it means a ',' outside brackets; in "A,B;"
            // the comma after A reaches -1.
            if (Current < 0) {
                ADD_FAILURE() << "',' outside brackets at " << At;
                return {};
            }
            NewChild();
        } else if (C == ')') {
            ++At;
            // Tracing "(A,B);\n": this ')' climbs back to node 0, and Labels then reads the root's
            // empty label.
            Current = Nodes[std::size_t(Current)].Parent;
            if (Current < 0) {
                ADD_FAILURE() << "')' without '(' at " << At;
                return {};
            }
            Labels();
        } else if (C == ';') {
            // EXPECT rather than ASSERT, so the nodes are still returned; the text must end
            // exactly in ";\n".
            EXPECT_EQ(Current, 0) << "unclosed '('";
            EXPECT_EQ(Text.substr(At), ";\n");
            return Nodes;
        } else {
            Labels();
            // After a label only ',', ')' or ';' may follow, so in "A(B);" the '(' is stray; the
            // end of the text is caught on the next pass.
            if (At < Text.size() && std::string_view(",);").find(Text[At]) == std::string::npos) {
                ADD_FAILURE() << "stray '" << Text[At] << "' at " << At;
                return {};
            }
        }
    }
}

} // namespace wimmelfeld::test
