/*
 * Holds the catalogue of error kinds in static storage and controls its lifetime by counting
 * ExceptionTypeDefInit objects. The first one constructed builds the entries and the last one
 * destroyed tears them down; those in between only move the counter. The public references are
 * bound to the slots beforehand, so they may be read only while at least one such object exists.
 */
#include "exception/exceptionTypeDef.h"

#include <cstddef>
#include <new>

namespace {

// Room for one catalogue entry. Its constructor is constexpr, so the room exists before any
// code runs and the references below are fixed at load time; the entry itself is built in
// it by the first ExceptionTypeDefInit.
union CatalogueSlot {
    // Activates the plain char, so no ExceptionType is constructed with the array.
    constexpr CatalogueSlot() : unused() {}
    // Left empty because a union does not know which member is alive; the entry is destroyed by
    // the last ExceptionTypeDefInit instead.
    ~CatalogueSlot() {}
    char unused;
    ExceptionType type;
};

// Must match the slots filled in the constructor below, since the destructor runs over the whole
// array.
constexpr std::size_t CATALOGUE_SIZE = 11;
CatalogueSlot catalogue[CATALOGUE_SIZE];
// Set before any constructor runs, so the first ExceptionTypeDefInit reliably sees 0.
unsigned int initCount = 0;

} // namespace

// Each reference takes the slot one below its exception number: number 1 is in slot 0, number 11
// in slot 10.
const ExceptionType& VECTEUR_SIZE_INCORRECT = catalogue[0].type;
const ExceptionType& VECTEUR_READ_VALUE_INCORRECT = catalogue[1].type;
const ExceptionType& CAN_T_LOAD_SHADERS = catalogue[2].type;
const ExceptionType& ZERO_MASS = catalogue[3].type;
const ExceptionType& DIVISION_BY_ZERO = catalogue[4].type;
const ExceptionType& TRIANGLE_READ_VALUE_INCORRECT = catalogue[5].type;
const ExceptionType& TRIANGLE_MODEL_READ_VALUE_INCORRECT = catalogue[6].type;
const ExceptionType& MESH_INCORECT_SIZE_OF_TEXTURE_POINT = catalogue[7].type;
const ExceptionType& INTERACTION_TEMPLATE_SIZE_INCORRECT = catalogue[8].type;
const ExceptionType& GAME_PLAYER_SIZE_INCORRECT = catalogue[9].type;
const ExceptionType& DATA_POS_RADIUS_CIRCLE_TRIANGLE_SIZE_INCORRECT = catalogue[10].type;

ExceptionTypeDefInit::ExceptionTypeDefInit()
{
    // The old value is tested, so only the change from 0 to 1 goes on to build the entries.
    if (initCount++ != 0) {
        return;
    }
    // Placement new builds the entry inside its slot without allocating the object, at the address
    // the reference already names.
    new (&catalogue[0].type) ExceptionType(
        1, " les vecteurs sont de la mauvaise taille pour cette action ", "vecteurSizeIncorect");
    new (&catalogue[1].type) ExceptionType(
        2, " la position du vecteur n'existe pas (segmentation fault) ",
        "vecteurReadValueIncorrect");
    new (&catalogue[2].type) ExceptionType(3, "les shader n'ont pas pu etre charge",
                                           "cantLoadSahder");
    new (&catalogue[3].type) ExceptionType(4, "La masse de l'objet est nul", "zeroMass");
    new (&catalogue[4].type) ExceptionType(5, "division par zero", "divisionByZero");
    new (&catalogue[5].type) ExceptionType(
        6, " la position dans triangle n'existe pas (segmentation fault) ",
        "triangleReadValueIncorrect");
    new (&catalogue[6].type) ExceptionType(
        7, " la position du triangle dans le model n'existe pas (segmentation fault) ",
        "triangleModelReadValueIncorrect");
    new (&catalogue[7].type) ExceptionType(
        8,
        " taille de la texture ne correspond pas au nombre de points (2 pt dans la texture pour "
        "3 dans les vertices) ",
        "MeshIncorectSizeOfTexturePoint");
    new (&catalogue[8].type) ExceptionType(
        9, " taille incorrecte pour InteractionFixeNumberOfObject ",
        "InteractionTemplateSizeIncorrect");
    new (&catalogue[9].type) ExceptionType(
        10, " taille incorrecte pour le nombre de joueur dans le jeu ",
        "GAME_PLAYER_SIZE_INCORRECT");
    new (&catalogue[10].type) ExceptionType(
        11,
        "taille incorrect dans le sotckage des position et rayon des cercles ciconscrit "
        "(ModelMeshAndTexture) ",
        "DATA_POS_RADIUS_CIRCLE_TRIANGLE_SIZE_INCORRECT");
}

ExceptionTypeDefInit::~ExceptionTypeDefInit()
{
    // The new value is tested: with two objects, the first destruction leaves 1 and returns, the
    // second reaches 0 and clears the catalogue.
    if (--initCount != 0) {
        return;
    }
    for (CatalogueSlot& slot : catalogue) {
        // Called explicitly because objects made by placement new are not destroyed on their own;
        // this releases their strings.
        slot.type.~ExceptionType();
    }
}
