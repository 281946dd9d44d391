#pragma once
// A troop's body (body type 29). A troop has no model of its own; its body keeps where the troop
// is drawn between two ticks (which its banners and icons use), shows the markers that belong to
// the whole troop (range ring, status markers, the mirage mark, the line to its target, the shared
// water ring its soldiers' rings follow) and draws the troop's debug view. None of it changes
// what the simulation reads.
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "movement/bodies/Cuerpo.h"
#include "world/IGestorEfectos.h"

class CMundo;
class CTropa;
class CUnidad;

constexpr int32_t kCuerpoDepuracionTropa = 29;

// Kinds of range ring: a medic's healing reach, a centurion's command radius, a ranged troop's
// weapon range.
enum : int32_t { ANILLO_MEDICO = 0, ANILLO_CENTURION = 1, ANILLO_ALCANCE = 2 };

// Kinds of status marker: healing at work on the troop, mana stolen from it, its sight blocked,
// soldiers of it set aside.
enum : int32_t {
    MARCADOR_CURACION = 0,
    MARCADOR_ROBO_MANA = 1,
    MARCADOR_VISION_BLOQUEADA = 2,
    MARCADOR_APARTADAS = 3,
    kNumMarcadoresEstado = 4,
};
// Effect types of the status markers and of the mark over a mirage troop.
constexpr int32_t kEfectoMarcadorEstado = 13;
constexpr int32_t kEfectoMarcadorEspejismo = 17;
// Frames a status marker lingers after its condition ends (the set-aside kind 1).
constexpr int32_t kEsperaMarcador = 105;
// Ticks the shared water ring may stay inactive before it goes back to its pool.
constexpr int32_t kTicksOndaInactiva = 3;

// Screen rows of the path-search counters in the debug view.
constexpr int32_t kFilaContadoresCamino = 400;

// Colours of the debug view.
enum : uint32_t {
    COLOR_DEPURACION_BLANCO = 0xFFFFFFFF,
    COLOR_UNION_ESQUINA = 0xFFFFAA00,
    COLOR_UNION_RECTA = 0xFF00FFAA,
    COLOR_RUMBO = 0x888822,
    COLOR_REGION = 0xFF00FF00,
    COLOR_LINEA_REGION = 0xFF0000FF,
    COLOR_LINEA_CENTURION = 0xFF88FF50,
    COLOR_LINEA_MEDICO = 0xFF5088FF,
    COLOR_EXPLORACION = 0xFF555555,
};

// One status marker: its effect, the frames it still lingers and the points it shows over the
// soldiers (the effect reads them while they are added).
struct TMarcadorTropa {
    TManejadorEfecto efecto;
    int32_t espera = 0;
    std::vector<TPuntoEfecto> puntos;
};

class CDepuracionTropa : public CCuerpo {
public:
    ~CDepuracionTropa() override;

    int32_t DarTipo() const override { return kCuerpoDepuracionTropa; }
    // Belongs to the troop of the world from then on, every position at the troop's. 0.
    [[nodiscard]] int Init(CTropa* nuevaTropa, CMundo* nuevoMundo);
    // Releases the water ring, the ring and the markers, then the base body.
    void End();
    // The previous tick's position takes the current one, the current one the troop's; the
    // shared water ring follows or goes back to its pool.
    void Actualizar() override;
    // The drawn position a fraction a of the way from the previous to the current position,
    // the model shown where the local player sees, and the markers that go with it.
    void ActualizarInterpolado(float a, float b) override;
    // Circles at the troop and its slots, heading, regions, corners, special soldiers, route
    // sections, the explorer's sight and, for a selected troop, the path search's counters.
    void DibujarDepuracion(IRenderContext* contexto) const override;
    // The body base's record, then the current position; loading takes the context's troop and
    // stands every position there.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The troop's shared water ring, which its soldiers' rings follow: the live one, or one
    // started at the previous tick's position; id 0 when none can be.
    TManejadorEfecto ObtenerOndaAgua();

    CTropa* DarTropa() const { return tropa; }
    const TVector3& DarPosicion() const { return posicion; }
    const TVector3& DarPosicionAnterior() const { return posicionAnterior; }
    const TVector3& DarPosicionDibujo() const { return posicionDibujo; }
    // The ring shown now (-1 none), its kind and radius.
    int32_t DarAnillo() const { return idAnillo; }
    int32_t DarTipoAnillo() const { return tipoAnillo; }
    float DarRadioAnillo() const { return radioAnillo; }
    const TManejadorEfecto& DarOndaAgua() const { return ondaAgua; }
    void PonerOndaAgua(const TManejadorEfecto& nueva) { ondaAgua = nueva; }
    int32_t DarCuentaOnda() const { return cuentaOnda; }
    const TMarcadorTropa& DarMarcador(int32_t tipo) const { return marcadores[tipo]; }
    const TManejadorEfecto& DarMarcaEspejismo() const { return marcaEspejismo.efecto; }

private:
    IGestorEfectos* DarGestorEfectos() const;
    uint32_t DarDepuracion() const;
    // Whether the local civilization sees the cell under the drawn position; always without a
    // local player or off its map.
    bool LocalVeCelda() const;
    // Whether the troop shows a ring now, and which.
    bool DecidirAnillo(int32_t* tipo, float* radio) const;
    void ActualizarAnillo();
    void QuitarAnillo();
    void MostrarModelo();
    void ActualizarOnda();
    void LiberarOnda();
    // Markers, each frame after the drawn position.
    void ActualizarMarcadores();
    bool CondicionMarcador(int32_t tipo) const;
    void ActualizarMarcador(IGestorEfectos* gestor, int32_t tipo, bool mostrar);
    void CrearMarcador(IGestorEfectos* gestor, int32_t tipo);
    // The marker over the drawn position, a point over each of its soldiers.
    void RefrescarMarcador(IGestorEfectos* gestor, int32_t tipo);
    void ColocarPuntos(IGestorEfectos* gestor, TMarcadorTropa* marcador,
                       const std::vector<TVector3>& sobre);
    void LiberarMarcador(IGestorEfectos* gestor, TMarcadorTropa* marcador);
    void ActualizarMarcaEspejismo(IGestorEfectos* gestor, bool mostrar);
    void LiberarMarcadores();
    void DibujarLineaObjetivo();
    // Debug view steps.
    void DibujarFormacion(IRenderContext* contexto) const;
    void DibujarRegiones(IRenderContext* contexto) const;
    void DibujarEspeciales(IRenderContext* contexto) const;
    void DibujarRuta(IRenderContext* contexto) const;
    void DibujarContadores(IRenderContext* contexto) const;
    void DibujarExploracion(IRenderContext* contexto) const;
    // The soldier of an id; null when it is gone or not a soldier.
    CUnidad* BuscarUnidad(int32_t id) const;
    TVector3 EnSuelo(const TVector2D& punto) const;

    CTropa* tropa = nullptr;
    CMundo* mundo = nullptr;
    TManejadorEfecto ondaAgua;
    TVector3 posicionAnterior;
    TVector3 posicion;
    TVector3 posicionDibujo;
    int32_t idAnillo = -1;
    int32_t tipoAnillo = 0;
    float radioAnillo = 0.0f;
    int32_t cuentaOnda = 0;
    TMarcadorTropa marcadores[kNumMarcadoresEstado];
    // Its points stay empty.
    TMarcadorTropa marcaEspejismo;
};
