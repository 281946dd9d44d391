#pragma once
// A wall section of a fortress: a quadrilateral that troops stand and walk on, with its walkway
// segments, the accesses that start on it, its faces and what stands on it now. The section owns
// its segments and accesses; the fortress owns the faces.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "base/VectorDinamico.h"

class CArchivo;
class CContextoSerializacion;
class CFortaleza;
class CSegmentoMuralla;
struct TAccesoMuralla;
struct TCaraMuralla;

enum TTipoMuralla : int32_t {
    MURALLA_NORMAL = 0,
    MURALLA_PUERTA = 1,  // a gate section
};

class CMuralla {
public:
    CMuralla();
    ~CMuralla();
    CMuralla(const CMuralla&) = delete;
    CMuralla& operator=(const CMuralla&) = delete;

    // Crossing-number test of the point against the four corners (x and z).
    bool ContienePunto(const TVector2D& punto) const;
    // Whether the axis box spanned by corners 0 and 2 holds the point, bounds included.
    bool EnCaja(const TVector2D& punto) const;
    // The mean of the four corners.
    TVector3 DarCentro() const;
    bool TieneTresUniones() const { return segmentos.DarNumElementos() == 3; }
    // The first segment whose end A or end B leads to the other section, else none.
    CSegmentoMuralla* BuscarUnionCon(const CMuralla* otra) const;
    // The first segment not of kind 1 whose |angle| is within 0.1 of |angle|; else the last of
    // kind 1, else the first segment; none without segments.
    CSegmentoMuralla* DarSegmentoPorAngulo(float angulo) const;
    // Moves the point to its closest point on the segment picked by the angle; nothing is written
    // when that segment is not of kind 0.
    void DarPuntoCercano(TVector2D* punto, float angulo) const;
    // The point in front of the section, along the given angle or the section's facing.
    TVector2D DarPuntoFrente(const TVector2D& punto) const;
    TVector2D DarPuntoFrente(const TVector2D& punto, float angulo) const;
    // The heading a troop sent to the point on this section takes.
    float DarRumboHacia(const TVector2D& punto) const;
    // The end of the first segment that leads to the other section; (0, 0) when none does.
    TVector2D DarExtremoHacia(const CMuralla* otra) const;
    // The first segment with a section at both ends, else none.
    CSegmentoMuralla* DarSegmentoInterior() const;

    // Returns 0, or 1 when out of memory.
    [[nodiscard]] int AnyadirOcupante(int32_t valor);
    // Removes every occurrence, moving the last entry into each hole.
    void QuitarOcupante(int32_t valor);
    // The section takes the segment (or access) over and belongs to it. 0, or 1 when out of
    // memory (the caller keeps it then).
    [[nodiscard]] int AnyadirSegmento(CSegmentoMuralla* segmento);
    [[nodiscard]] int AnyadirAcceso(TAccesoMuralla* acceso);
    [[nodiscard]] int AnyadirCara(TCaraMuralla* cara);
    bool TieneAcceso(const TAccesoMuralla* acceso) const;

    // The occupant list as one block: a count, then the values. 0 on success.
    [[nodiscard]] int SerializarOcupantes(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t tipo = MURALLA_NORMAL;
    int32_t id = -1;  // unique over the map's fortresses
    TVector3 esquinas[4];
    CVectorDinamico<CSegmentoMuralla*> segmentos;
    CVectorDinamico<TAccesoMuralla*> accesos;
    CVectorDinamico<TCaraMuralla*> caras;
    CVectorDinamico<int32_t> ocupantes;
    float alturaPaseo = 0.0f;  // troops on the section stand at this height
    float orientacion = 0.0f;  // facing; 0 for gate sections
    CFortaleza* fortaleza = nullptr;
};
