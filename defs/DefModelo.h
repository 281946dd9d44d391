#pragma once
// The model catalogue: for each model file, the names and lengths of its animations and the names
// and texture-slot counts of its meshes, in the model's own order. The simulation plays its
// animations on these records, so that a game runs alike with or without a renderer.
#include <cstdint>

#include "base/LectorDatos.h"
#include "base/VectorDinamico.h"

// A name of the model file's name fields: 31 characters and the terminator.
constexpr int kLongitudNombreModelo = 32;
// A mesh has at most this many texture slots.
constexpr int32_t kMaxTexturasObjetoModelo = 4;
// The catalogue's file.
constexpr const char* kFicheroModelos = "Def\\Modelos.dat";

struct TAnimacionDefModelo {
    char nombre[kLongitudNombreModelo] = {};
    // In animation time units; a tick lasts 66.
    int32_t duracion = 0;
};

struct TObjetoDefModelo {
    char nombre[kLongitudNombreModelo] = {};
    int32_t texturas = 0;
};

struct TDefModelo {
    // Reads the record's block. 0, or 1 when an entry is bad (reported) or out of memory.
    [[nodiscard]] int Leer(CLectorDatos* lector);

    // The index of the animation of that name (exact, with case); -1 when none or null.
    int DarIndiceAnimacion(const char* animacion) const;
    // The length of an animation; 0 for an index it has not.
    int32_t DarNumFrames(int indice) const;
    int DarNumAnimaciones() const { return animaciones.DarNumElementos(); }
    // The index of the mesh of that name (exact, with case); 0 when none, as a model does.
    int DarIndiceObjeto(const char* objeto) const;
    // The texture slots of a mesh; 0 for an index it has not.
    int32_t DarNumTexturas(int objeto) const;
    int DarNumObjetos() const { return objetos.DarNumElementos(); }

    char nombre[kLongitudNombreModelo] = {};
    CVectorDinamico<TAnimacionDefModelo> animaciones;
    CVectorDinamico<TObjetoDefModelo> objetos;
};

// Reads a *MODELO record and lists it. 0, or the failure (the record is then freed and nothing
// is listed).
[[nodiscard]] int LeerDefModelo(CLectorDatos* lector);
// Reads the catalogue file into the registry. A missing file leaves the catalogue empty and is
// no error; a bad record or entry is reported and left out.
void CargarDefModelos(const char* fichero);
void LiberarDefModelo(TDefModelo* modelo);
