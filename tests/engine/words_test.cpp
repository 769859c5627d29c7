/*
 * Checks the bounds on a text: its bytes, its lines, the marks on one letter and its changes of
 * direction. WordsFault and BoundedWords have to agree: a text without a fault comes back
 * unchanged, and one with a fault comes back in a form that has none.
 */
#include "engine/ui/words.h"

#include <gmock/gmock.h>

#include "support/app_test.h"

namespace {

using engine::BoundedWords;
using engine::WordsBounds;
using engine::WordsFault;
using support::Repeated;
using testing::HasSubstr;

TEST(Words, TheGamesOwnScriptsAreWithinTheBoundsAndComeBackAsTheyAre) {
  // One line break fewer than the most lines is the limit, because the empty rest after the last
  // break counts as a line. Bytes that are not valid UTF-8 are no fault either.
  for (const std::string& words : std::initializer_list<std::string>{
           "Über uns", "नमस्ते दुनिया", "مرحبا بالعالم", "สวัสดีชาวโลก", "കളിക്കാം", "ệ\u0323\u0302",
           std::string(WordsBounds::kMostBytes, 'a'),
           Repeated("line\n", WordsBounds::kMostLines - 1), std::string("\xff\xfe broken")}) {
    EXPECT_EQ(WordsFault(words), "") << words;
    EXPECT_EQ(BoundedWords(words), words);
  }
}

TEST(Words, WhatPassesABoundIsRefusedAndShownCut) {
  const std::string ellipsis = "\u2026";
  // The ellipsis counts towards the bound with its three bytes. That leaves 1021 of 1024 bytes,
  // which hold 510 letters of two bytes. Surplus marks and direction changes are dropped without
  // an ellipsis.
  const struct {
    std::string words;
    std::string fault;
    std::string shown;
  } cases[] = {
      {std::string(2000, 'a'), "at most 1024 bytes long",
       std::string(WordsBounds::kMostBytes - ellipsis.size(), 'a') + ellipsis},
      // Cut between two letters of two bytes.
      {Repeated("é", 1000), "at most 1024 bytes long", Repeated("é", 510) + ellipsis},
      {"a" + Repeated("\u0301", 100) + "b", "a letter carries at most 4 marks",
       "a" + Repeated("\u0301", 4) + "b"},
      {Repeated("line\n", 20), "a text has at most 12 lines",
       Repeated("line\n", 11) + "line" + ellipsis},
      {Repeated("\u202Ex", 100), "changes its direction at most 8 times",
       Repeated("\u202Ex", 8) + std::string(92, 'x')},
  };
  for (const auto& [words, fault, shown] : cases) {
    EXPECT_THAT(WordsFault(words), HasSubstr(fault));
    EXPECT_EQ(BoundedWords(words), shown) << fault;
    EXPECT_EQ(WordsFault(BoundedWords(words)), "") << fault;
  }
}

}  // namespace
