#pragma once
// The round or boxed shapes on the ground that movement steers around without them blocking whole
// cells: scenery of the mission's obstacles file and the footprints of dodgeable structures and
// soldiers. Each is a circle with an optional oriented box inside it; the world keeps them by id
// and the logic map lists each id in the sector under its centre.
#include <cstdint>

#include "base/Vector2D.h"

class CArchivo;
class CContextoSerializacion;
class CTablaEntes;
class IRenderContext;

enum TTipoObstaculo : int32_t {
    OBSTACULO_CIRCULO = 0,
    OBSTACULO_CAJA = 1,  // an oriented box, with its circle around it
};

// Colour of the debug outline.
constexpr uint32_t kColorDepuracionObstaculo = 0xFFFF0000;

class CObstaculo {
public:
    // The entity table that owner handles are resolved in; without one, every owner counts as
    // gone. It is not part of the saved record.
    void PonerTablaEntes(const CTablaEntes* tabla) { entes = tabla; }
    const CTablaEntes* DarTablaEntes() const { return entes; }

    bool TieneDuenyo() const { return duenyo != -1; }

    // Whether the point, grown by the margin, hits the obstacle: its circle first, then its box,
    // with the centre, sizes and angle of the structure or soldier that owns it. An owner that
    // no longer exists makes the answer false.
    bool ContienePunto(const TVector2D& punto, float margen) const;
    // The four corners of the box in winding order: (-x, -z), (x, -z), (x, z), (-x, z) turned by
    // the angle, around the obstacle's own centre; a soldier owner gives sizes and angle.
    void DarEsquinas(TVector2D esquinas[4]) const;
    // Whether this obstacle, with its circle at its own centre, overlaps the other.
    bool SeSolapa(const CObstaculo& otro) const;
    // Whether this obstacle, with its circle centred at the point, overlaps the other.
    bool SeSolapaEn(const CObstaculo& otro, const TVector2D& punto) const;
    // A live soldier owner's position and heading become the centre and angle.
    void ActualizarDesdeUnidad();
    // Pushes a point lying in the box grown by the margin out through the nearer side; the foot
    // (may be null) is the point of the box's centre line level with the pushed point. False,
    // point untouched, when it lies outside; true, point untouched, for an obstacle without box.
    bool Expulsar(TVector2D* punto, TVector2D* pie, float margen) const;
    // Draws the circle or the box in red; nothing without a render context.
    void DibujarDepuracion(IRenderContext* contexto) const;
    // The 36-byte record in both directions, as one block; a loaded obstacle resolves its owner
    // in the context's world. 0 on success; 1 without an archive or a context, or when a value
    // cannot be passed.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t tipo = OBSTACULO_CIRCULO;
    TVector2D centro;
    float radio = 0.0f;
    float mitadX = 0.0f;  // half extent along the box's local x axis
    float mitadZ = 0.0f;
    float angulo = 0.0f;  // turns local axes into world axes
    int32_t id = -1;      // key of the world's obstacle table
    int32_t duenyo = -1;  // entity handle whose footprint it is; -1 for scenery

private:
    // Centre, half sizes and angle of the containment test.
    struct TGeometria {
        TVector2D centro;
        float mitadX = 0.0f;
        float mitadZ = 0.0f;
        float angulo = 0.0f;
    };
    // False when the owner is gone.
    bool DarGeometriaEfectiva(TGeometria* geometria) const;
    // Whether a circle reaches the line of one of the box's sides.
    static bool CirculoTocaLadoCaja(const TVector2D esquinas[4], const TVector2D& centro,
                                    float radio);
    bool CirculosAlcanzan(const CObstaculo& otro, const TVector2D& punto) const;

    const CTablaEntes* entes = nullptr;
};
