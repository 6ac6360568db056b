#pragma once
// One run of the tokenizer and of the interpreter over arbitrary text: the
// shared body of the fuzz target and of the test that replays its corpus.
// Answers the broken invariants, one a line (empty when all hold):
//  * tokens are ordered, disjoint, at least one code point long and inside
//    the text, and their byte spans agree with their code-point spans;
//  * an error position lies in 1 .. length + 1;
//  * predicting changes nothing;
//  * after a run no undo snapshot is open, the interpreter is not
//    interpreting, and a failed run's error position lies in 1 .. length + 1.
// Nothing may escape, crash or hang. The caller has registered the exercise
// commands (command_objects.h) and started the commands unit.

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/fuzz/command_objects.h"
#include "commands/tokenizer.h"

namespace vrk::commands::fuzz {

inline std::string CheckTokenizer(std::string_view text) {
  std::string broken;
  const TVrkTokenizer tokenizer(text);
  int end = 0;
  for (const TVrkToken& token : tokenizer.Tokens()) {
    const int position = token.OriginalPosition();
    const int length = token.OriginalLength();
    if (position <= end || length < 1 || position + length - 1 > tokenizer.Length())
      broken += "token at " + std::to_string(position) + "+" + std::to_string(length) + " out of order or place\n";
    else if (tokenizer.ByteOffsetOfPosition(position) != token.ByteOffset() ||
             tokenizer.ByteOffsetOfPosition(position + length) != token.ByteOffset() + token.ByteLength())
      broken += "token at " + std::to_string(position) + " has byte span disagreeing with its position\n";
    end = position + length - 1;
  }
  if (tokenizer.HasError() && (tokenizer.ErrorPos() < 1 || tokenizer.ErrorPos() > tokenizer.Length() + 1))
    broken += "tokenizer error position " + std::to_string(tokenizer.ErrorPos()) + "\n";
  return broken;
}

inline std::string ExerciseCommandText(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string broken = CheckTokenizer(text);
  const int length = TVrkTokenizer(text).Length();
  testing::TCommandWorld world;
  TVrkInterpreter& interpreter = *world.Interpreter;
  const std::string before = world.StateText();
  interpreter.PredictExecuteMaySucceed(text);
  if (world.StateText() != before) broken += "a prediction changed the objects\n";
  if (world.Manager->IsUndoRedoSnapshotOpened()) broken += "an undo snapshot is open after a prediction\n";
  const bool success = interpreter.Interpret(text);
  if (world.Manager->IsUndoRedoSnapshotOpened()) broken += "an undo snapshot is open after a run\n";
  if (interpreter.GetInterpreting()) broken += "the interpreter still runs\n";
  if (!success && (interpreter.LastErrorPos() < 1 || interpreter.LastErrorPos() > length + 1))
    broken += "run error position " + std::to_string(interpreter.LastErrorPos()) + "\n";
  if (success != interpreter.LastSuccess()) broken += "the run's answer and LastSuccess differ\n";
  return broken;
}

}  // namespace vrk::commands::fuzz
