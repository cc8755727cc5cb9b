#pragma once
// The format strip's state and commands: which style and alignment buttons show pressed, the font boxes,
// and what a click on them writes into the active lexicon's selection. The main window draws this state;
// the rules live here so that they run without a screen.

#include <array>
#include <string>
#include <vector>

#include "document/program_state.h"

namespace lf {

struct ToolbarState {
  std::string reference = "Row:Col";  // RCLabel
  int fontIndex = -1;                 // the entry of cboFont shown, -1 for none
  std::string sizeText;               // cboSize
  // The current cell's font as stored, installed or not: the window shows it where the design's boxes
  // above stay empty, so that a cell asking for a missing family still says which one.
  std::string cellFontName;
  std::string cellSizeText;
  std::array<bool, 3> faceDown{};     // bold, italic, underline shown pressed
  std::array<bool, 4> alignDown{};    // left, centre, right, centre across the selection shown pressed
};

// The design's sizes of cboSize.
const std::vector<std::string>& FontSizeChoices();

// The label, font boxes and buttons in line with the active lexicon's current cell and selection.
void RefreshToolbar(ProgramState& state, const std::vector<std::string>& fontNames, ToolbarState& toolbar);
// What the timer does every half second: with no lexicon open, no button stays pressed.
void ToolbarTick(const ProgramState& state, ToolbarState& toolbar);

// cboFont chosen: the selection gets that face, the rest of the current cell's font kept.
void ApplyFontName(ProgramState& state, const std::string& name);
// cboSize chosen or Enter pressed in it: the selection gets that size in points.
void ApplyFontSize(ProgramState& state, const std::string& sizeText);
// A style button clicked (0 bold, 1 italic, 2 underline): a raised one sets the style, a pressed one clears it.
void ClickFaceButton(ProgramState& state, int face, ToolbarState& toolbar);
// An alignment button clicked (0 left, 1 centre, 2 right, 3 centre across): a raised one aligns the
// selection so, a pressed one gives it back the general alignment.
void ClickAlignButton(ProgramState& state, int align, ToolbarState& toolbar);

}  // namespace lf
