/*
 * Checks the String class through its public text and length fields as well as its operators. The
 * cases move from construction through null buffers, aliased sources and number conversion to
 * ordering. Clear leaves a null buffer, unlike an empty String, so several tests use it to reach
 * the null paths.
 */
#include "engine/util/gstring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the length from the object, not from a terminator, so a wrong stored length shows up in
// the comparison.
std::string Text(const String& s) {
    return std::string(s.Text(), s.Length());
}

TEST(String, ConstructionAndClear) {
    String empty;
    ASSERT_NE(empty.text, nullptr);
    EXPECT_EQ(empty.length, 0u);
    EXPECT_TRUE(empty.IsEmpty());

    String zeros(3u);
    EXPECT_EQ(zeros.length, 3u);
    EXPECT_EQ(zeros.text[0], '\0');
    // Index 3 lies past the length: the buffer must hold a terminator beyond the three counted
    // characters.
    EXPECT_EQ(zeros.text[3], '\0');

    String copy("abc");
    String deep(copy);
    copy[0] = 'x';
    EXPECT_EQ(Text(deep), "abc");

    copy.Clear();
    EXPECT_EQ(copy.text, nullptr);
    EXPECT_EQ(copy.length, 0u);
}

TEST(String, NullTextsCountAsEmpty) {
    String cleared("zz");
    cleared.Clear();
    cleared += "ab";
    EXPECT_EQ(Text(cleared), "ab");
    EXPECT_EQ(cleared.length, 2u);

    String a;
    a.Clear();
    String b;
    b.Clear();
    a += b; // both null
    EXPECT_EQ(a.length, 0u);
    EXPECT_TRUE(a == "");
    EXPECT_EQ(a.ToInt(), 0);

    String fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.length, 0u);
    String assigned("x");
    assigned = static_cast<const char*>(nullptr);
    EXPECT_EQ(Text(assigned), "");
    assigned += static_cast<const char*>(nullptr);
    EXPECT_EQ(assigned.length, 0u);

    String copyOfCleared(b);
    EXPECT_EQ(copyOfCleared.length, 0u);
    // Copying a null source still allocates, so the copy is empty but not null.
    ASSERT_NE(copyOfCleared.text, nullptr);
}

TEST(String, SelfAssignmentAndSelfAppend) {
    String s("abc");
    String& alias = s;
    s = alias;
    EXPECT_EQ(Text(s), "abc");
    s += alias;
    EXPECT_EQ(Text(s), "abcabc");
    EXPECT_EQ(s.length, 6u);
    // The source lies inside the buffer being replaced, so it must be read before that buffer is
    // freed or overwritten: "abcabc" from index 2 is "cabc".
    s = s.text + 2; // a pointer into its own buffer
    EXPECT_EQ(Text(s), "cabc");
    s += s.text + 1;
    EXPECT_EQ(Text(s), "cabcabc");
}

TEST(String, AssignNumber) {
    struct Case {
        int n;
        const char* text;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int; negating
    // that value would overflow too.
    const Case cases[] = {{-42, "-42"},
                          {0, "0"},
                          {1000000, "1000000"},
                          {2147483647, "2147483647"},
                          {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) {
        String s("old");
        s = c.n;
        EXPECT_EQ(Text(s), c.text);
        EXPECT_EQ(s.length, std::string(c.text).size());
    }
}

TEST(String, RemoveLastAndToInt) {
    String s("12x");
    s.RemoveLast();
    EXPECT_EQ(Text(s), "12");
    EXPECT_EQ(s.ToInt(), 12);
    String empty;
    empty.RemoveLast();
    EXPECT_EQ(empty.length, 0u);
    String cleared("a");
    cleared.Clear();
    cleared.RemoveLast();
    EXPECT_EQ(cleared.text, nullptr);
    EXPECT_EQ(String("-17abc").ToInt(), -17);
}

TEST(String, ComparisonIsUnsignedBytewise) {
    // Byte 0xE9 is 233 and 'z' is 122, but as a signed char it would be -23 and sort first.
    const String accented("\xE9t\xE9");
    const String z("zebra");
    EXPECT_TRUE(accented > z);
    EXPECT_TRUE(accented > "zebra");
    EXPECT_TRUE(z < accented);
    EXPECT_TRUE(String("abc") == "abc");
    EXPECT_TRUE(String("abc") == String("abc"));
    EXPECT_FALSE(String("abc") == "abd");
    EXPECT_TRUE(String("ab") < "abc");
    EXPECT_TRUE(String("abc") <= "abc");
    EXPECT_TRUE(String("abc") >= String("abc"));
    EXPECT_FALSE(String("b") <= "a");
    EXPECT_FALSE(String("a") >= String("b"));
}

} // namespace
