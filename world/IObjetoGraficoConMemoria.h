#pragma once
// What a structure asks of its model in the visual world: a live model instance and a copy of it
// that keeps the look the local player last saw, so that a structure out of sight goes on showing
// its old geometry and pose. The 3D engine implements it; a headless world makes none. Every
// operation past the first does nothing unless implemented, so that a fake implements only what
// it watches; the simulation decides nothing on what these answer (it keeps its own logical
// model).
#include <cstdint>

#include "base/Cuaternion.h"
#include "base/Vector3.h"

// The ground colours under a structure, as the visual terrain's colour block takes them: the
// block's first column and row, its rows and columns, and its colours (owned by the structure).
struct TEstadoSuelo {
    int32_t columna = 0;
    int32_t fila = 0;
    int32_t filas = 0;
    int32_t columnas = 0;
    const uint32_t* colores = nullptr;
};

class IObjetoGraficoConMemoria {
public:
    virtual ~IObjetoGraficoConMemoria() = default;
    virtual void PonerVisible(bool visible) = 0;
    virtual bool EstaVisible() const = 0;
    // Orientation and position of both the live model and its copy.
    virtual void PonerTransformacion(const TCuaternion& /*orientacion*/,
                                     const TVector3& /*posicion*/) {}
    // The live model's mesh by geometry name (its first mesh for an unknown name), or by index.
    virtual void PonerGeometria(const char* /*nombre*/) {}
    virtual void PonerObjeto(int32_t /*indice*/) {}
    virtual void PonerObjetoCopia(int32_t /*indice*/) {}
    virtual int32_t DarObjeto() const { return 0; }
    virtual int32_t DarObjetoCopia() const { return 0; }
    // The live model's animation by index (-1 none) from a frame, at the speed (-1 plays it
    // backwards from its end); the copy's likewise.
    virtual void PonerAnimacion(int32_t /*indice*/, int32_t /*frame*/, float /*velocidad*/) {}
    virtual void PonerAnimacionCopia(int32_t /*indice*/, int32_t /*frame*/, float /*velocidad*/) {}
    virtual int32_t DarAnimacion() const { return -1; }
    virtual int32_t DarAnimacionCopia() const { return -1; }
    virtual int32_t DarFrame() const { return 0; }
    virtual int32_t DarFrameCopia() const { return 0; }
    // The index of an animation by name; -1 when the model has none of that name.
    virtual int32_t DarIndiceAnimacion(const char* /*nombre*/) const { return -1; }
    // Advances the live animation by that much animation time.
    virtual void AvanzarAnimacion(int32_t /*tiempo*/) {}
    // Places the live animation on a frame.
    virtual void PonerFrame(int32_t /*frame*/) {}
    virtual void PonerResaltado(bool /*resaltado*/) {}
    // The blob shadow under the model: its texture (-1 none), size and offset.
    virtual void PonerTipoSombra(int32_t /*tipo*/) {}
    virtual int32_t DarTipoSombra() const { return -1; }
    virtual void PonerTamanoSombra(float /*ancho*/, float /*alto*/) {}
    virtual void PonerDesplazamientoSombra(float /*x*/, float /*z*/) {}
    // Every mesh of the model takes that texture variant.
    virtual void PonerVarianteTextura(int32_t /*variante*/) {}
    // One draw pass that brings the copy up to the live model, while the local player sees it.
    virtual void Sincronizar() {}
    // The ground colours under the structure: given to the terrain at once while the structure
    // is seen, else when it is seen again. The owner keeps the record alive.
    virtual void PonerEstadoSuelo(const TEstadoSuelo* /*estado*/) {}
};
