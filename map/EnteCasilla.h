#pragma once
// One grass cell of a meadow that is attacked or burns. Its fire grows once it reaches 850, hurts
// the grass from 1300 and the soldiers standing in the cell all the while; once ignited it
// spreads to the eight neighbours, each after its own random delay. Every civilization keeps its
// own view of the cell (hit points and fire as last seen), so one that has not seen the fire
// still believes the grass is there; the entity goes once every view has seen it burn out.
#include <cstdint>

#include "world/Ente.h"
#include "world/IGestorEfectos.h"

class CZonaPradera;

// The views: one per player index.
constexpr int kNumVistasCasilla = 9;
// The eight neighbours, rows dz = -1, 0, 1 outer, dx = -1, 0, 1 inner, the cell itself skipped.
constexpr int kNumRetardosPropagacion = 8;
constexpr int32_t kFuegoArdiendo = 850;
constexpr int32_t kFuegoDanyaPradera = 1300;
constexpr int32_t kFuegoMaximo = 1500;
// Largest delay (ticks) before fire spreads to a neighbour.
constexpr int32_t kRetardoPropagacionMaximo = 30;
// Damage kind of burning.
constexpr int kDanyoFuego = 3;

// State flags.
enum : uint16_t {
    FLAG_CASILLA_QUITAR = 0x4,     // every civilization knows it burned out
    FLAG_CASILLA_ENCENDIDA = 0x8,  // ignited: the fire spreads
};
// Display flags.
enum : uint16_t {
    FLAG_CASILLA_VISTA_LOCAL = 0x1,  // the local player sees the cell
};
// View flags.
enum : uint16_t {
    FLAG_VISTA_VISTA = 0x1,
};

// What one player last saw of the cell.
struct TVistaCasilla {
    uint16_t flags = 0;
    int32_t vida = 0;
    int32_t fuego = 0;
};

class CEnteCasilla : public CEnte {
public:
    CEnteCasilla() = default;
    ~CEnteCasilla() override;

    // Releases a previous state; an entity of the world for map cell (x, z) of the area with
    // that many hit points, no fire, every view seeing it intact. Returns the entity base's
    // status.
    int Init(CMundo* mundo, CZonaPradera* nuevaZona, int x, int z, int32_t nuevaVida);
    // Takes its point out of the fire effect, then releases the entity base.
    void End();
    int DarCodigoClase() const override { return kCodigoClaseCasillaPradera; }
    // The area's grass defence; zeros when the area keeps none.
    void DarExtension(TExtensionEnte* extension) const override;
    // The display of the fire: its point in the area's effect.
    void ActualizarInterpolado(float a, float b) override;
    // The entity as a block of a saved game; loading takes the area from the context. 0, or 1
    // on a damaged block (a view or delay count other than the entity holds among them).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // One logic step: the views, the burning, and while ignited and not burned out the spread.
    void Actualizar();
    // The hit points fall by the amount, not below 0; at 0 the cell turns NORMAL. Whether the
    // hit points are 0. The damage kind is not used.
    bool Danyar(int32_t cantidad, int tipo);
    // Fire changes by the amount, kept to 0..1500.
    void AnyadirFuego(int32_t cantidad);
    // The real hit points for -1; else the hit points view i last saw.
    int32_t DarVidaVista(int vista) const;
    bool EstaArdiendo() const { return fuego >= kFuegoArdiendo && vida >= 1; }
    void Encender() { flagsEstado |= FLAG_CASILLA_ENCENDIDA; }

    int32_t DarX() const { return casilla[0]; }
    int32_t DarZ() const { return casilla[1]; }
    CZonaPradera* DarZona() const { return zona; }
    int32_t DarVida() const { return vida; }
    int32_t DarVidaInicial() const { return vidaInicial; }
    int32_t DarFuego() const { return fuego; }
    uint16_t DarFlagsEstado() const { return flagsEstado; }
    uint16_t DarFlagsPresentacion() const { return flagsPresentacion; }
    const TVistaCasilla& DarVista(int i) const { return vistas[i]; }
    // The delays, or null before the fire first reached 850.
    const int32_t* DarRetardos() const { return hayRetardos ? retardos : nullptr; }
    const TPuntoEfecto& DarPuntoEfecto() const { return punto; }
    bool EstaFueraDeVista() const { return fueraDeVista; }

private:
    // The entity's place: the cell centre on the ground.
    void ColocarEnCasilla();
    void ActualizarConocimiento();
    // Whether the civilization sees the cell now.
    bool VeCasilla(const CCivilizacion* civilizacion, uint32_t depuracion) const;
    void ActualizarVista(int i);
    void Arder();
    void QuemarUnidades();
    void PropagarFuego();
    void ActualizarEfecto();
    // Takes the point out of the area's effect when it is in one.
    void RetirarPunto();
    [[nodiscard]] int SerializarVistas(CArchivo* archivo);
    [[nodiscard]] int SerializarRetardos(CArchivo* archivo);

    CZonaPradera* zona = nullptr;
    int32_t casilla[2] = {0, 0};
    int32_t vida = 0;
    int32_t fuego = 0;
    uint16_t flagsEstado = 0;
    uint16_t flagsPresentacion = 0;
    TPuntoEfecto punto;
    TVistaCasilla vistas[kNumVistasCasilla];
    bool hayRetardos = false;
    int32_t retardos[kNumRetardosPropagacion] = {};
    int32_t vidaInicial = 0;
    bool fueraDeVista = false;
};
