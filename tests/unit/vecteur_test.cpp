/*
 * Pins down the behaviour of the vector classes: a growable Vecteur, a fixed-size form derived
 * from it and a 2-D form with angles. Most checks are tables whose rows hold a lambda, run one by
 * one in a loop that labels failures with the row. Successful results are flattened by coordsOf
 * and compared exactly, while refused operations are checked through the Exception they raise. The
 * recurring rule is that a fixed vector keeps its two coordinates whatever is done to it,
 * including moves and failed calls.
 */
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Vecteur/FixeSizeVecteur.h"
#include "Vecteur/Vecteur2D.h"
#include "Vecteur/vecteur.h"
#include "exception/exception.h"
#include "exception/exceptionTypeDef.h"

namespace {

const double PI = 3.141592653589793;
const double INF = std::numeric_limits<double>::infinity();
const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Copies the coordinates into a standard vector, so that a wrong dimension shows up as a plain
// mismatch. Comparing with the class's own == would raise an exception instead.
std::vector<double> coordsOf(const Vecteur& v)
{
    std::vector<double> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        out.push_back(v.coord(i));
    }
    return out;
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The size test must come first: with a shorter text the unsigned subtraction would wrap and
    // compare would throw out_of_range.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Which constructors may serve as implicit conversions.
static_assert(!std::is_convertible<std::vector<double>, Vecteur>::value, "explicit");
// Paired with the line before it: the conversion exists but has to be written out.
static_assert(std::is_constructible<Vecteur, std::vector<double>>::value, "constructible");
static_assert(std::is_convertible<std::initializer_list<double>, Vecteur>::value, "implicit");
static_assert(!std::is_convertible<double, FixeSizeVecteur<2>>::value, "explicit");
static_assert(!std::is_convertible<Vecteur, FixeSizeVecteur<2>>::value, "explicit");
static_assert(std::is_constructible<FixeSizeVecteur<2>, Vecteur>::value, "constructible");
// The fixed form accepts a sequence implicitly although the base class does not.
static_assert(std::is_convertible<std::vector<double>, FixeSizeVecteur<2>>::value, "implicit");
static_assert(!std::is_convertible<double, Vecteur2D>::value, "explicit");
static_assert(std::is_constructible<Vecteur2D, double>::value, "constructible");
// Arithmetic yields a plain Vecteur, and this conversion is what lets its result be assigned
// straight to a Vecteur2D.
static_assert(std::is_convertible<Vecteur, Vecteur2D>::value, "implicit");
static_assert(std::is_convertible<const Vecteur&, Vecteur2D>::value, "implicit");
static_assert(std::is_convertible<std::vector<double>, Vecteur2D>::value, "implicit");
static_assert(std::has_virtual_destructor<Vecteur>::value, "polymorphic");

// The value is built only when the loop calls make. Returning the base type lets one table hold
// plain, fixed and 2-D results.
struct ValueCase {
    const char* label;
    std::function<Vecteur()> make;
    std::vector<double> expected;
};

TEST(Vecteur, ConstructorsAndArithmeticGiveTheExpectedCoordinates)
{
    const Vecteur a2{1, 2};
    const Vecteur b2{3, 4};
    const Vecteur a3{1, 2, 3};
    const Vecteur b3{4, 5, 6};
    // cut takes a start and a length, getSubVecteur a first and a last index, both included. With
    // (1, 2) both give {2, 3} here, but getSubVecteur(3, 3) gives {4} and the reversed (2, 1)
    // gives nothing.
    const Vecteur four{1, 2, 3, 4};
    // Braces list coordinates, parentheses give a count and a value: Vecteur{2.9, 7} holds 2.9 and
    // 7, whereas Vecteur(2.9, 7) holds two sevens. A count that is below one, NaN, infinite or too
    // large gives an empty vector and raises nothing.
    const std::vector<ValueCase> cases = {
        {"default is empty", [] { return Vecteur(); }, {}},
        {"from a sequence", [] { return Vecteur(std::vector<double>{1, 2, 3}); }, {1, 2, 3}},
        {"from a list", [] { return Vecteur{2.9, 7}; }, {2.9, 7}},
        {"count truncated toward zero", [] { return Vecteur(2.9, 7); }, {7, 7}},
        {"count below one", [] { return Vecteur(0.5, 7); }, {}},
        {"negative count", [] { return Vecteur(-3, 7); }, {}},
        {"NaN count", [] { return Vecteur(NOT_A_NUMBER, 7); }, {}},
        {"infinite count", [] { return Vecteur(INF, 7); }, {}},
        {"count too large for size_t", [] { return Vecteur(1e30, 7); }, {}},
        {"fixed from one value", [] { return FixeSizeVecteur<2>(3.0); }, {3, 3}},
        {"2-D default", [] { return Vecteur2D(); }, {0, 0}},
        {"2-D from one value", [] { return Vecteur2D(5.0); }, {5, 5}},
        {"2-D from two values", [] { return Vecteur2D(-1.5, 2); }, {-1.5, 2}},
        {"2-D from a list", [] { return Vecteur2D({1, 2}); }, {1, 2}},
        {"2-D from a sequence", [] { return Vecteur2D(std::vector<double>{1, 2}); }, {1, 2}},
        {"2-D from a Vecteur", [&] { return Vecteur2D(a2); }, {1, 2}},
        {"plus", [&] { return a2.plus(b2); }, {4, 6}},
        {"moins", [&] { return a2.moins(b2); }, {-2, -2}},
        {"oppose", [] { return Vecteur{1, -2, 0}.oppose(); }, {-1, 2, -0.0}},
        {"mult", [&] { return a3.mult(3); }, {3, 6, 9}},
        {"prodVect of the axes", [] { return Vecteur{1, 0, 0}.prodVect({0, 1, 0}); }, {0, 0, 1}},
        {"prodVect", [&] { return a3.prodVect(b3); }, {-3, 6, -3}},
        {"scale", [&] { return a3.scale(b3); }, {4, 10, 18}},
        {"normalise multiplies by the reciprocal",
         [] { return Vecteur2D(3, 4).normalise(); },
         {3.0 * (1.0 / 5.0), 4.0 * (1.0 / 5.0)}},
        {"normalise of the null vector", [] { return Vecteur2D(0, 0).normalise(); }, {0, 0}},
        {"normalise of an empty vector", [] { return Vecteur().normalise(); }, {}},
        {"compose", [&] { return a2.compose(a3); }, {1, 2, 1, 2, 3}},
        {"compose with empty", [&] { return Vecteur().compose(a2); }, {1, 2}},
        {"cut", [&] { return four.cut(1, 2); }, {2, 3}},
        {"cut of nothing past the end", [&] { return four.cut(9, 0); }, {}},
        {"getSubVecteur", [&] { return four.getSubVecteur(1, 2); }, {2, 3}},
        {"getSubVecteur of one", [&] { return four.getSubVecteur(3, 3); }, {4}},
        {"getSubVecteur reversed is empty", [&] { return four.getSubVecteur(2, 1); }, {}},
        {"a + b", [] { return Vecteur2D(1, 2) + Vecteur2D(3, 4); }, {4, 6}},
        {"a - b", [&] { return a3 - b3; }, {-3, -3, -3}},
        {"-a", [&] { return -a2; }, {-1, -2}},
        {"k * a", [&] { return 2.0 * a2; }, {2, 4}},
        {"a * k", [&] { return a2 * 2.0; }, {2, 4}},
        {"a / k", [&] { return a2 / 2.0; }, {0.5, 1}},
        {"a / 0", [] { return Vecteur{1, -1} / 0.0; }, {INF, -INF}},
        {"a ^ b", [] { return Vecteur{1, 0, 0} ^ Vecteur{0, 1, 0}; }, {0, 0, 1}},
    };
    for (const ValueCase& c : cases) {
        const Vecteur result = c.make();
        // The comparison has no tolerance. The normalise row therefore spells out 3 * (1/5), which
        // rounds to 0.6000000000000001 and not to 0.6. Signed zeros compare equal, so the -0.0 in
        // the oppose row does not check the sign.
        EXPECT_EQ(coordsOf(result), c.expected) << c.label;
    }
}

TEST(Vecteur, ScalarResults)
{
    EXPECT_EQ(Vecteur2D(3, 4).norme(), 5.0);
    EXPECT_EQ(Vecteur().norme(), 0.0);
    EXPECT_EQ(Vecteur({1, 2, 3}).prodScal({4, 5, 6}), 32.0);
    // Between two vectors * is the dot product, 4 + 10 + 18 = 32; with a number on either side it
    // scales.
    EXPECT_EQ(Vecteur({1, 2, 3}) * Vecteur({4, 5, 6}), 32.0);
    EXPECT_EQ(Vecteur().prodScal(Vecteur()), 0.0);
    EXPECT_EQ(Vecteur2D(1, 1).distance(Vecteur2D(4, 5)), 5.0);
    EXPECT_EQ(Vecteur2D(4, 5).distance(Vecteur2D(1, 1)), 5.0);
    // Same value, bit for bit, as the norm of the difference.
    const Vecteur2D p(0.1, 123.456);
    const Vecteur2D q(-7.25, 1e-3);
    // Exact equality holds only while distance subtracts and rounds in the same steps as moins
    // followed by norme.
    EXPECT_EQ(p.distance(q), p.moins(q).norme());
}

TEST(Vecteur, ArithmeticLeavesItsOperandsUnchanged)
{
    const Vecteur2D a(1, 2);
    const Vecteur2D b(3, 4);
    // The sum is converted back to Vecteur2D, which is possible because it still has two
    // coordinates.
    const Vecteur2D sum = a + b;
    const Vecteur2D difference = a - b;
    const Vecteur2D scaled = a * 3.0;
    EXPECT_EQ(coordsOf(sum), (std::vector<double>{4, 6}));
    EXPECT_EQ(coordsOf(difference), (std::vector<double>{-2, -2}));
    EXPECT_EQ(coordsOf(scaled), (std::vector<double>{3, 6}));
    EXPECT_EQ(coordsOf(a), (std::vector<double>{1, 2}));
    EXPECT_EQ(coordsOf(b), (std::vector<double>{3, 4}));
}

TEST(Vecteur, CompoundAssignmentWorksInPlaceAndChains)
{
    Vecteur2D v(1, 2);
    // The operator returns the base type, yet the address must be that of v itself. A returned
    // copy would make the chained -= below change a temporary.
    Vecteur& same = (v += Vecteur2D(10, 20));
    EXPECT_EQ(&same, &v);
    EXPECT_EQ(coordsOf(v), (std::vector<double>{11, 22}));
    (v -= Vecteur2D(1, 2)) -= Vecteur2D(10, 20);
    // (11, 22) less (1, 2) and then less (10, 20) leaves zero only if both steps hit v.
    EXPECT_EQ(coordsOf(v), (std::vector<double>{0, 0}));

    // The game's movement step: a 2-D position advanced by a plain Vecteur result.
    Vecteur2D position(100, 50);
    const Vecteur2D speed(3, -4);
    // The step is (1.5, -2), so (100, 50) becomes (101.5, 48). The plain result passes through the
    // checked conversion to two coordinates.
    position = position + speed * 0.5;
    EXPECT_EQ(coordsOf(position), (std::vector<double>{101.5, 48}));
}

TEST(Vecteur, AccessAndGrowth)
{
    Vecteur v;
    // Each call appends one coordinate at the end, so the dimension grows from 0 to 2.
    v.addDim(4);
    v.addDim(-1);
    EXPECT_EQ(coordsOf(v), (std::vector<double>{4, -1}));
    // The value comes first and the index second: this stores 9 at index 1.
    v.setCoord(9, 1);
    v[0] = 2;
    const Vecteur& constView = v;
    EXPECT_EQ(constView[0], 2.0);
    EXPECT_EQ(constView[1], 9.0);
    EXPECT_EQ(v.size(), 2u);

    Vecteur2D p(1, 2);
    Vecteur& base = p;
    // Writing through the base reference is allowed on a fixed vector, since it changes a value
    // and not the dimension.
    base[1] = 7;
    base.setCoord(5, 0);
    EXPECT_EQ(coordsOf(p), (std::vector<double>{5, 7}));
}

TEST(Vecteur, EqualityIsExact)
{
    EXPECT_TRUE(Vecteur() == Vecteur());
    EXPECT_FALSE(Vecteur() != Vecteur());
    EXPECT_TRUE(Vecteur2D(1, 2) == Vecteur2D(1, 2));
    // 1e-15 is about two steps of a double near 2, so even the tiniest difference counts.
    EXPECT_TRUE(Vecteur2D(1, 2) != Vecteur2D(1, 2 + 1e-15));
    EXPECT_TRUE(Vecteur2D(0.0, 1) == Vecteur2D(-0.0, 1));
    const Vecteur2D withNaN(1, NOT_A_NUMBER);
    // NaN differs from itself, so even an object compared with itself is unequal; a shortcut on
    // equal addresses would break this.
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_FALSE(withNaN.compare(withNaN));
}

TEST(Vecteur, TextForms)
{
    // Coordinates are separated by one space with none at the ends, and each has at most six
    // significant digits: 0.1 + 0.2 prints as 0.3 and 1234567 as 1.23457e+06.
    const std::vector<std::pair<Vecteur, std::string>> cases = {
        {Vecteur{1.5, -2}, "1.5 -2"},
        {Vecteur(), ""},
        {Vecteur{3, 4}, "3 4"},
        {Vecteur{3.0}, "3"},
        {Vecteur{0.1 + 0.2, 1234567, 1e-7}, "0.3 1.23457e+06 1e-07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.first.toString(), c.second);
        const Vecteur& asBase = c.first;
        EXPECT_EQ(asBase.getPrintText(), c.second);
        std::ostringstream stream;
        stream << "[" << c.first << "]";
        EXPECT_EQ(stream.str(), "[" + c.second + "]");
    }

    std::ostringstream captured;
    // The standard output writes into the local stream for one call. The old buffer has to be put
    // back before the local stream is destroyed, or later output would go to a dead buffer.
    std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
    Vecteur2D(3, 4).affiche();
    std::cout.rdbuf(previous);
    EXPECT_EQ(captured.str(), "3 4\n");
}

// One refused call and what its exception must report. In the table, kind 2 goes with an index
// past the end and kind 1 with dimensions that do not fit the operation.
struct FailureCase {
    const char* label;
    std::function<void()> action;
    unsigned int kind;
    const char* function;
    const char* file;
};

TEST(Vecteur, EveryMisuseRaisesItsKindFromItsFunction)
{
    const Vecteur2D a(1, 2);
    const Vecteur three{1, 2, 3};
    const Vecteur four{1, 2, 3, 4};
    const char* vecteurFile = "Vecteur/vecteur.cpp";
    const char* fixedFile = "Vecteur/FixeSizeVecteur.h";
    // The function named is the one that detects the misuse, not always the one called: == reports
    // compare, distance reports moins, a + b reports operator+=, and cut reports coord. Moving a
    // check to another function changes these rows. The huge cut must fail on reading index 4;
    // reserving room for that length first would throw a standard exception instead.
    const std::vector<FailureCase> cases = {
        {"coord past the end", [&] { a.coord(2); }, 2, "coord", vecteurFile},
        {"coord on empty", [] { Vecteur().coord(0); }, 2, "coord", vecteurFile},
        {"setCoord past the end", [] { Vecteur2D(1, 2).setCoord(5, 2); }, 2, "setCoord", vecteurFile},
        {"setCoord on empty", [] { Vecteur().setCoord(5, 0); }, 2, "setCoord", vecteurFile},
        {"compare", [&] { a.compare(three); }, 1, "compare", vecteurFile},
        {"==", [&] { (void)(a == three); }, 1, "compare", vecteurFile},
        {"!=", [&] { (void)(three != a); }, 1, "compare", vecteurFile},
        {"plus", [&] { a.plus(three); }, 1, "plus", vecteurFile},
        {"moins", [&] { a.moins(three); }, 1, "moins", vecteurFile},
        {"distance", [&] { a.distance(three); }, 1, "moins", vecteurFile},
        {"prodScal", [&] { a.prodScal(three); }, 1, "prodScal", vecteurFile},
        {"a * b", [&] { (void)(a * three); }, 1, "prodScal", vecteurFile},
        {"prodVect of 2-D", [] { Vecteur2D(1, 0) ^ Vecteur2D(0, 1); }, 1, "prodVect", vecteurFile},
        {"prodVect of 3-D by 2-D", [&] { three.prodVect(a); }, 1, "prodVect", vecteurFile},
        {"prodVect of 4-D", [&] { four.prodVect(four); }, 1, "prodVect", vecteurFile},
        {"scale", [&] { a.scale(three); }, 1, "scale", vecteurFile},
        {"cut past the end", [&] { four.cut(3, 2); }, 2, "coord", vecteurFile},
        {"cut of a huge length", [&] { four.cut(0, static_cast<std::size_t>(-1)); }, 2, "coord",
         vecteurFile},
        {"getSubVecteur past the end", [&] { four.getSubVecteur(2, 4); }, 2, "coord", vecteurFile},
        {"+=", [&] { Vecteur2D v(1, 1); v += three; }, 1, "operator+=", vecteurFile},
        {"-=", [&] { Vecteur2D v(1, 1); v -= three; }, 1, "operator-=", vecteurFile},
        {"a + b", [&] { a + three; }, 1, "operator+=", vecteurFile},
        {"a - b", [] { Vecteur2D(1, 1) - Vecteur({1, 1, 1}); }, 1, "operator-=", vecteurFile},
        {"addDim on 2-D", [] { Vecteur2D(1, 2).addDim(3); }, 1, "addDim", fixedFile},
        {"addDim through the base",
         [] { Vecteur2D v(1, 2); Vecteur& base = v; base.addDim(3); }, 1, "addDim", fixedFile},
        {"fixed from a short list", [] { FixeSizeVecteur<2>({1}); }, 1, "FixeSizeVecteur", fixedFile},
        {"fixed from a long sequence",
         [] { FixeSizeVecteur<2>(std::vector<double>{1, 2, 3}); }, 1, "FixeSizeVecteur", fixedFile},
        {"fixed from a 3-D Vecteur", [&] { FixeSizeVecteur<2>{three}; }, 1, "FixeSizeVecteur",
         fixedFile},
        {"2-D from a list of three", [] { Vecteur2D({1, 2, 3}); }, 1, "FixeSizeVecteur", fixedFile},
        {"2-D from a sequence of one", [] { Vecteur2D(std::vector<double>{1}); }, 1,
         "FixeSizeVecteur", fixedFile},
        {"2-D from an empty sequence", [] { Vecteur2D(std::vector<double>{}); }, 1,
         "FixeSizeVecteur", fixedFile},
        {"2-D from a 3-D Vecteur", [&] { Vecteur2D{three}; }, 1, "FixeSizeVecteur", fixedFile},
        {"2-D from a temporary 3-D result", [&] { Vecteur2D v = three + three; (void)v; }, 1,
         "FixeSizeVecteur", fixedFile},
    };
    for (const FailureCase& c : cases) {
        try {
            c.action();
            // Records a failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << c.label << ": nothing raised";
        } catch (const Exception& e) {
            // Only Exception is caught; another type escapes the loop and fails the whole test.
            EXPECT_EQ(e.getExceptionType().getExceptionNumber(), c.kind) << c.label;
            EXPECT_EQ(e.getFunctionName(), c.function) << c.label;
            // Only the tail of the path is compared, because the part before it depends on where
            // the sources were built.
            EXPECT_TRUE(endsWith(e.getFileName(), c.file)) << c.label << ": " << e.getFileName();
            // Any positive line will do, so edits that shift the sources do not break the test.
            EXPECT_GT(e.getLine(), 0) << c.label;
            EXPECT_EQ(e.getAdditionalString(), "") << c.label;
        }
    }
}

TEST(Vecteur, ARefusedOperationLeavesItsOperandsUnchanged)
{
    const Vecteur three{1, 2, 3};
    Vecteur2D v(1, 2);
    // The dimensions must be checked before the first coordinate is written, otherwise v would be
    // left half changed.
    EXPECT_THROW(v += three, Exception);
    EXPECT_THROW(v -= three, Exception);
    EXPECT_THROW(v.addDim(3), Exception);
    EXPECT_EQ(coordsOf(v), (std::vector<double>{1, 2}));
    EXPECT_EQ(coordsOf(three), (std::vector<double>{1, 2, 3}));

    Vecteur grown{1, 2, 3};
    // The source is offered for moving, but three coordinates do not fit. The size has to be
    // checked before the contents are taken, or grown would come back empty.
    EXPECT_THROW(Vecteur2D converted(std::move(grown)), Exception);
    EXPECT_EQ(coordsOf(grown), (std::vector<double>{1, 2, 3}));
}

TEST(Vecteur, FixedVectorsKeepTwoCoordinates)
{
    Vecteur2D source(1, 2);
    // A move that took over the storage would leave the source with no coordinates, which breaks
    // the rule that a fixed vector has two. Moving must therefore leave it intact.
    Vecteur2D copy(std::move(source));
    EXPECT_EQ(coordsOf(source), (std::vector<double>{1, 2}));
    EXPECT_EQ(coordsOf(copy), (std::vector<double>{1, 2}));

    Vecteur2D target;
    // The same rule for move assignment.
    target = std::move(copy);
    EXPECT_EQ(coordsOf(copy), (std::vector<double>{1, 2}));
    EXPECT_EQ(coordsOf(target), (std::vector<double>{1, 2}));

    // A temporary plain result is taken over, and the fixed vector stays independent of it.
    Vecteur result{5, 6};
    Vecteur2D fromResult(result);
    // Sets the first coordinate of result to 0; fromResult must still read 5.
    result.setCoord(0, 0);
    EXPECT_EQ(coordsOf(fromResult), (std::vector<double>{5, 6}));
}

TEST(Vecteur2D, GetAngleInDegrees)
{
    // With x negative the angle is counted on past 180, so (-1, -1) gives 225 and not -135. With x
    // zero, of either sign, a positive y gives 90 and anything else -90, the null vector included.
    const std::vector<std::pair<Vecteur2D, double>> cases = {
        {Vecteur2D(1, 1), 45},     {Vecteur2D(-1, 1), 135}, {Vecteur2D(-1, -1), 225},
        {Vecteur2D(1, -1), -45},   {Vecteur2D(2, 0), 0},    {Vecteur2D(-2, 0), 180},
        {Vecteur2D(0, 5), 90},     {Vecteur2D(0, -5), -90}, {Vecteur2D(0, 0), -90},
        {Vecteur2D(-0.0, 5), 90},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.first.getAngle(), c.second) << c.first;
    }
}

TEST(Vecteur2D, NormaliserAngleBringsIntoTheHalfOpenTurn)
{
    // The range excludes -180 and includes 180, so -180 and -540 both become 180. Others move by
    // whole turns: 225 - 360 = -135 and 719 - 720 = -1.
    const std::vector<std::pair<double, double>> cases = {
        {225, -135}, {-180, 180}, {180, 180}, {540, 180}, {-190, 170},
        {0, 0},      {-540, 180}, {719, -1},  {-179.5, -179.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vecteur2D::normaliserAngle(c.first), c.second) << c.first;
    }
    // Angles far beyond a few turns still end in range instead of looping for ever.
    for (double huge : {1e20, -1e20, 1e300}) {
        const double result = Vecteur2D::normaliserAngle(huge);
        EXPECT_GT(result, -180.0) << huge;
        EXPECT_LE(result, 180.0) << huge;
    }
    // An infinite angle has no remainder by a turn, so the answer is NaN and not a value in range.
    EXPECT_TRUE(std::isnan(Vecteur2D::normaliserAngle(INF)));
    EXPECT_TRUE(std::isnan(Vecteur2D::normaliserAngle(NOT_A_NUMBER)));
}

TEST(Vecteur2D, SetFormPolarTakesRadians)
{
    Vecteur2D v(9, 9);
    v.setFormPolar(2, PI / 2);
    // PI is itself rounded, so its cosine at a quarter turn is tiny but not zero. This needs an
    // absolute tolerance, while the coordinate of 2 can use a relative one.
    EXPECT_NEAR(v.coord(0), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(v.coord(1), 2.0);
    v.setFormPolar(3, PI);
    EXPECT_DOUBLE_EQ(v.coord(0), -3.0);
    EXPECT_NEAR(v.coord(1), 0.0, 1e-12);
    v.setFormPolar(std::sqrt(2.0), PI / 4);
    // Radians go in and degrees come out: length sqrt(2) at PI / 4 is about (1, 1), whose angle is
    // 45.
    EXPECT_DOUBLE_EQ(v.getAngle(), 45.0);
    EXPECT_EQ(v.size(), 2u);
}

} // namespace
