/*
 * Checks how errors are described, raised and printed. An ExceptionType holds a number, a
 * description and a name; an Exception joins one to a line, a file, a function and an optional
 * extra string, and builds its text from them. RAISE_EXCEPTION fills in the place by itself, and
 * consolErr sends the text through LogController to the error stream. The output tests therefore
 * swap the clock and the streams first and put them back afterwards.
 */
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogController/LogController.h"
#include "exception/ExceptionType.h"
#include "exception/exception.h"
#include "exception/exceptionTypeDef.h"

namespace {

// Read while this file's globals are built, before main: the catalogue must be ready then.
const std::string nameSeenAtStartUp = VECTEUR_SIZE_INCORRECT.getName();
// C++ sets no order between the globals of different source files, so a plain global kind might
// not be constructed yet when this line runs. Both values are copied here, which keeps what was
// seen at that moment for a later test to compare.
const unsigned int numberSeenAtStartUp = DATA_POS_RADIUS_CIRCLE_TRIANGLE_SIZE_INCORRECT.getExceptionNumber();

// The fields run number, name, description, whereas the ExceptionType constructor takes the
// description before the name.
struct CatalogueRow {
    const ExceptionType& type;
    unsigned int number;
    const char* name;
    const char* description;
};

TEST(ExceptionType, CatalogueHoldsTheElevenKinds)
{
    // Spelling and spaces are compared exactly, including the blanks that open or close some
    // descriptions, because they end up in the exception text.
    const std::vector<CatalogueRow> rows = {
        {VECTEUR_SIZE_INCORRECT, 1, "vecteurSizeIncorect",
         " les vecteurs sont de la mauvaise taille pour cette action "},
        {VECTEUR_READ_VALUE_INCORRECT, 2, "vecteurReadValueIncorrect",
         " la position du vecteur n'existe pas (segmentation fault) "},
        {CAN_T_LOAD_SHADERS, 3, "cantLoadSahder", "les shader n'ont pas pu etre charge"},
        {ZERO_MASS, 4, "zeroMass", "La masse de l'objet est nul"},
        {DIVISION_BY_ZERO, 5, "divisionByZero", "division par zero"},
        {TRIANGLE_READ_VALUE_INCORRECT, 6, "triangleReadValueIncorrect",
         " la position dans triangle n'existe pas (segmentation fault) "},
        {TRIANGLE_MODEL_READ_VALUE_INCORRECT, 7, "triangleModelReadValueIncorrect",
         " la position du triangle dans le model n'existe pas (segmentation fault) "},
        {MESH_INCORECT_SIZE_OF_TEXTURE_POINT, 8, "MeshIncorectSizeOfTexturePoint",
         " taille de la texture ne correspond pas au nombre de points (2 pt dans la texture pour 3 "
         "dans les vertices) "},
        {INTERACTION_TEMPLATE_SIZE_INCORRECT, 9, "InteractionTemplateSizeIncorrect",
         " taille incorrecte pour InteractionFixeNumberOfObject "},
        {GAME_PLAYER_SIZE_INCORRECT, 10, "GAME_PLAYER_SIZE_INCORRECT",
         " taille incorrecte pour le nombre de joueur dans le jeu "},
        {DATA_POS_RADIUS_CIRCLE_TRIANGLE_SIZE_INCORRECT, 11,
         "DATA_POS_RADIUS_CIRCLE_TRIANGLE_SIZE_INCORRECT",
         "taille incorrect dans le sotckage des position et rayon des cercles ciconscrit "
         "(ModelMeshAndTexture) "},
    };
    for (const CatalogueRow& row : rows) {
        EXPECT_EQ(row.type.getExceptionNumber(), row.number);
        EXPECT_EQ(row.type.getName(), row.name) << row.number;
        EXPECT_EQ(row.type.getDescription(), row.description) << row.number;
    }
}

TEST(ExceptionType, CatalogueIsReadyForOtherFilesGlobals)
{
    EXPECT_EQ(nameSeenAtStartUp, "vecteurSizeIncorect");
    EXPECT_EQ(numberSeenAtStartUp, 11u);
}

TEST(ExceptionType, ArgumentsAreNumberDescriptionName)
{
    // Description and name are both strings, so swapping them would still compile; two different
    // values make a swap visible.
    const ExceptionType type(42, "a sentence", "shortName");
    const ExceptionType copy(type);
    EXPECT_EQ(copy.getExceptionNumber(), 42u);
    EXPECT_EQ(copy.getDescription(), "a sentence");
    EXPECT_EQ(copy.getName(), "shortName");
}

TEST(Exception, TextWithoutAdditionalString)
{
    const Exception e(12, "src/f.cpp", "coord", VECTEUR_READ_VALUE_INCORRECT);
    // Two spaces follow the colon: one from the text's own layout, one from the start of the
    // description. With no additional string, nothing is appended, not even a full stop.
    const std::string expected =
        "Exception 2. in src/f.cpp at line 12 :  la position du vecteur n'existe pas "
        "(segmentation fault) ";
    EXPECT_EQ(e.getExceptionText(), expected);
    EXPECT_EQ(e.getPrintText(), expected);
    EXPECT_EQ(e.getLine(), 12);
    EXPECT_EQ(e.getFileName(), "src/f.cpp");
    EXPECT_EQ(e.getFunctionName(), "coord");
    EXPECT_EQ(e.getAdditionalString(), "");
    EXPECT_EQ(e.getExceptionType().getName(), "vecteurReadValueIncorrect");
}

TEST(Exception, TextWithAdditionalString)
{
    // The line is signed and printed as given, so -3 appears unchanged. The function name is kept
    // for its getter but doesn't appear in the text.
    const Exception e(-3, "f", "compare", VECTEUR_SIZE_INCORRECT, "x");
    // The description ends with a blank, hence the space before the full stop that introduces the
    // additional string.
    EXPECT_EQ(e.getExceptionText(),
              "Exception 1. in f at line -3 :  les vecteurs sont de la mauvaise taille pour cette "
              "action . With additional string : x");
    EXPECT_EQ(e.getAdditionalString(), "x");
}

TEST(Exception, ThrownByValueAndCopied)
{
    try {
        throw Exception(5, "f", "g", ZERO_MASS, "extra");
    } catch (const Exception& e) {
        // The copy must carry the kind, the place and the extra string, since all of them are read
        // from it and not from the caught object.
        const Exception copy(e);
        EXPECT_EQ(copy.getExceptionText(),
                  "Exception 4. in f at line 5 : La masse de l'objet est nul. With additional "
                  "string : extra");
        EXPECT_EQ(copy.getFunctionName(), "g");
    }
}

// Written by raiseFromHere just before it throws, and read by the test once the exception is
// caught.
int raisingLine = 0;

void raiseFromHere()
{
    // The + 1 names the next line, so the raise must stay directly below this one.
    raisingLine = __LINE__ + 1;
    RAISE_EXCEPTION(DIVISION_BY_ZERO);
}

void raiseWithText()
{
    RAISE_EXCEPTION(ZERO_MASS, "mass of the tower");
}

TEST(Exception, RaiseRecordsWhereItHappened)
{
    try {
        raiseFromHere();
        // Leaves the test at once when the call returns normally; otherwise the checks in the
        // handler would be skipped and the test would pass.
        FAIL() << "nothing raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getLine(), raisingLine);
        EXPECT_EQ(e.getFileName(), __FILE__);
        // The bare function name is expected, without namespace or parameter list.
        EXPECT_EQ(e.getFunctionName(), "raiseFromHere");
        EXPECT_EQ(e.getExceptionType().getExceptionNumber(), 5u);
        EXPECT_EQ(e.getAdditionalString(), "");
    }
    try {
        raiseWithText();
        FAIL() << "nothing raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getFunctionName(), "raiseWithText");
        EXPECT_EQ(e.getAdditionalString(), "mass of the tower");
    }
}

// 10:20:30 one hour ahead of UTC.
std::time_t fixedInstant()
{
    // 32400 + 1200 + 30 = 33630 seconds after the epoch, which is 09:20:30 UTC.
    return 9 * 3600 + 20 * 60 + 30;
}

// Fixes the log's clock and catches both console streams for each test, so that whole lines can be
// compared, time included.
class ConsolErr : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousSource = LogController::setTimeSource(&fixedInstant);
        // rdbuf installs the new buffer and returns the old one, which must be kept for TearDown.
        previousErr = std::cerr.rdbuf(capturedErr.rdbuf());
        previousOut = std::cout.rdbuf(capturedOut.rdbuf());
    }
    void TearDown() override
    {
        // Has to happen before the string streams are destroyed with the fixture, or cout and cerr
        // would be left pointing at dead buffers.
        std::cout.rdbuf(previousOut);
        std::cerr.rdbuf(previousErr);
        LogController::setTimeSource(previousSource);
    }

    std::ostringstream capturedErr;
    std::ostringstream capturedOut;

private:
    LogController::TimeSource previousSource = nullptr;
    std::streambuf* previousErr = nullptr;
    std::streambuf* previousOut = nullptr;
};

TEST_F(ConsolErr, WritesTheTextAsAnErrorLine)
{
    const Exception e(12, "f", "coord", VECTEUR_READ_VALUE_INCORRECT);
    e.consolErr();
    EXPECT_EQ(capturedErr.str(), "10:20:30 [Error] " + e.getExceptionText() + "\n");
    // Errors go to the error stream alone; nothing may leak to standard output.
    EXPECT_EQ(capturedOut.str(), "");
}

TEST_F(ConsolErr, WithCatchPlaceNamesLineAndFile)
{
    const Exception e(12, "f", "coord", VECTEUR_READ_VALUE_INCORRECT, "x");
    e.consolErr(7, "m");
    EXPECT_EQ(capturedErr.str(),
              "10:20:30 [Error] Exception catch @ line 7 in file m : " + e.getExceptionText() + "\n");
    EXPECT_EQ(capturedOut.str(), "");
}

} // namespace
