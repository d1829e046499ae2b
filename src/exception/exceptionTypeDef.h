#ifndef EXCEPTION_EXCEPTIONTYPEDEF_H
#define EXCEPTION_EXCEPTIONTYPEDEF_H

#include "exception/ExceptionType.h"

// The catalogue of error kinds. Every file that includes this header gets an
// ExceptionTypeDefInit object ahead of its own globals; the first one to run builds the
// whole catalogue, so globals of any file may already use these kinds while they are built.
extern const ExceptionType& VECTEUR_SIZE_INCORRECT;
extern const ExceptionType& VECTEUR_READ_VALUE_INCORRECT;
extern const ExceptionType& CAN_T_LOAD_SHADERS;
extern const ExceptionType& ZERO_MASS;
extern const ExceptionType& DIVISION_BY_ZERO;
extern const ExceptionType& TRIANGLE_READ_VALUE_INCORRECT;
extern const ExceptionType& TRIANGLE_MODEL_READ_VALUE_INCORRECT;
extern const ExceptionType& MESH_INCORECT_SIZE_OF_TEXTURE_POINT;
extern const ExceptionType& INTERACTION_TEMPLATE_SIZE_INCORRECT;
extern const ExceptionType& GAME_PLAYER_SIZE_INCORRECT;
extern const ExceptionType& DATA_POS_RADIUS_CIRCLE_TRIANGLE_SIZE_INCORRECT;

// Builds the catalogue when the first instance is made and destroys it with the last one.
class ExceptionTypeDefInit {
public:
    ExceptionTypeDefInit();
    ~ExceptionTypeDefInit();
    ExceptionTypeDefInit(const ExceptionTypeDefInit&) = delete;
    ExceptionTypeDefInit& operator=(const ExceptionTypeDefInit&) = delete;
};

static ExceptionTypeDefInit exceptionTypeDefInit;

#endif
