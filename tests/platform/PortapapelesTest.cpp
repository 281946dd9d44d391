// The clipboard's text through a hook in the system's place: Windows-1252 both ways through UTF-8,
// characters the code page lacks, malformed UTF-8.
#include "platform/Portapapeles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PortapapelesTest, Windows1252GoesOutAsUtf8AndComesBack) {
    plat::CPortapapelesMemoria portapapeles;
    const std::string cp1252 = "Ma\xf1" "ana \x80 \x93hola\x94 \xbf?";
    ASSERT_TRUE(plat::CopiarTextoPortapapeles(cp1252));
    EXPECT_EQ(portapapeles.texto,
              "Ma\xc3\xb1" "ana \xe2\x82\xac \xe2\x80\x9chola\xe2\x80\x9d \xc2\xbf?");
    EXPECT_EQ(plat::LeerTextoPortapapeles(), cp1252);
}

TEST(PortapapelesTest, TextTheCodePageCannotHoldComesBackAsQuestionMarks) {
    plat::CPortapapelesMemoria portapapeles;
    struct TCaso {
        std::string utf8;
        std::string cp1252;
    };
    const TCaso casos[] = {
        {"\xe4\xb8\xad", "?"},          // a CJK character
        {"\xf0\x9f\x98\x80x", "?x"},    // outside the basic plane
        {"a\xff" "b", "a?b"},           // not UTF-8
        {"\xc3", "?"},                  // cut short
        {"\xe2\x82" "a", "??a"},        // a continuation missing
        {"", ""},
    };
    for (const TCaso& c : casos) {
        portapapeles.texto = c.utf8;
        EXPECT_EQ(plat::LeerTextoPortapapeles(), c.cp1252) << c.utf8;
    }
}

}  // namespace
