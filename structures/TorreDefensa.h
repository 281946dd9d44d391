#pragma once
// The defence tower: a structure that troops enter and hold. Soldiers of troops that fight at
// range stand on its places and shoot from there; the others wait hidden inside. It belongs to
// the side of the first troop in and is neutral again once empty; below a fifth of its hit points
// everybody is sent out and nobody may enter. It makes and owns its occupancy.
#include <cstdint>

#include "map/MapaLogico.h"
#include "structures/Estructura.h"

class COcupacionTorreDefensa;
class CTropa;

// Save-game class code of a defence tower.
constexpr int kCodigoClaseTorreDefensa = 9;
// Below this share of its hit points, in percent, a tower is abandoned.
constexpr int64_t kPorcentajeAbandonoTorre = 20;

class CTorreDefensa : public CEstructura {
public:
    ~CTorreDefensa() override { End(); }

    // --- entity operations ---
    // For a troop, where it goes: a friend to just outside the tower from its exit point, an
    // attacker to the face of the tower turned to it; anyone else the structure's answer.
    void DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const override;
    // The side of the troops inside, the neutral one when empty; none without an occupancy.
    CCivilizacion* DarCivilizacion() const override;
    int DarCodigoClase() const override { return kCodigoClaseTorreDefensa; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // --- structure operations ---
    using CEstructura::Init;
    // The structure always facing heading 0, with its occupancy. 0, or the structure's error
    // (then no occupancy is made).
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override;
    // The occupancy's step, the abandon rule, then the structure's.
    void Actualizar() override;
    int DarClaseEstructura() const override { return kCodigoClaseTorreDefensa; }
    // That troop alone leaves.
    void QuitarTropa(int32_t idTropa) override;
    bool EsHostilPara(const CCivilizacion* civilizacion) const override;
    bool EsAmenazaPara(const CCivilizacion* civilizacion) const override {
        return EsHostilPara(civilizacion);
    }
    // The troops inside attack the target (those already fighting it keep on; with
    // soloInactiva, those engaged elsewhere too).
    void OrdenarAtaque(int32_t idObjetivo, int32_t ignorado, bool soloInactiva) override;
    void CrearTriangulos() override {}
    // Its box of half side *ANCHO_RODEO on the ground and again at the floor the troops stand
    // on, with posts at the corners, then the structure's own drawing.
    void DibujarDepuracionEstructura(IRenderContext* contexto) const override;
    bool CrearEfectoFuego() override;
    // Out of the map's tower list and the map.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarTorreDefensa(this);
        }
    }

    COcupacionTorreDefensa* DarOcupacionTorre() const;

private:
    // The half sizes of the tower's rectangle: *ANCHO_RODEO_X and _Y, or *ANCHO_RODEO.
    float MitadX() const;
    float MitadZ() const;
    bool VieneComoAmigo(const CTropa* tropa) const;
    TVector2D PuntoAcercamientoAmigo(const CTropa* tropa) const;
    TVector2D PuntoAcercamientoAtacante(const CTropa* tropa) const;
};
