#pragma once
// The one camera through which the player sees a game: a view that looks at a ground point from
// three angles and a distance, with three zoom levels, movement modes (a timed move, following a
// troop, scripted orders, a wandering demo camera) and a free mode in which scripts place the
// eye anywhere.
//
// It works on two clocks. Tick (every 66 ms, also while the simulation stands still) changes
// the state in whole steps; Actualizar (every frame) blends the previous and the current tick
// and builds the view. Scripted orders advance with the world's tick instead (ProcesarOrdenes),
// so that a script waiting on them resumes at the same world tick on every peer and replay.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "base/Cuaternion.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "interface/OrdenCamara.h"
#include "render/draw/Vista.h"
#include "world/ICamara.h"

class CArchivo;
class CContextoSerializacion;
class CEnte;
class CEntornoScript;
class CHandleBool;
class CMapaLogico;
class CMundo;
class CTropa;

// Movement modes.
enum TMovimientoCamara : int32_t {
    CAMARA_QUIETA = 0,
    CAMARA_MOVIENDO = 1,
    CAMARA_SIGUIENDO = 2,
    CAMARA_ORDENES = 3,
    CAMARA_VAGANDO = 4,
};

// How far the drawn view reaches past the look-at point along the map's axes, each 0 or more:
// towards -x, +x, -z and +z.
struct TAlcanceVista {
    float xMenos = 0.0f;
    float xMas = 0.0f;
    float zMenos = 0.0f;
    float zMas = 0.0f;
};

// The entity followed: its id and kind (1: an entity id).
struct TEnteSeguido {
    int32_t id = -1;
    int32_t tipo = -1;
};

class CCamara : public CVista, public ICamara {
public:
    static constexpr float kGrado = 6.2831853f / 360.0f;
    static constexpr float kInclinacionEstandar = 48.0f * kGrado;
    static constexpr float kGiroEstandar = -45.0f * kGrado;
    static constexpr float kDistanciaEstandar = 20.184486f;
    static constexpr float kAlturaMaximaMira = 3.0f;
    static constexpr float kTolerancia = 1e-6f;

    CCamara() = default;
    ~CCamara() override;
    CCamara(const CCamara&) = delete;
    CCamara& operator=(const CCamara&) = delete;

    // Every field to its start value, the projection and the view. 0.
    [[nodiscard]] int32_t Init();
    // Frees the orders, routes and placements, then the view.
    void End();

    // --- ICamara ---
    void MirarPunto(const TVector2D& punto, bool suave, bool restablecer) override;
    void PonerMapa(CMapaLogico* nuevo) override { mapa = nuevo; }
    void EngancharATropa(int32_t tipo, int32_t id) override;
    bool EstaEnModoJuego() const override { return modoJuego; }
    TVector3 DarPosicion() const override { return ojo; }
    TVector3 DarDireccion() const override;
    void AnyadirRuta(TRutaCamara* ruta) override;
    void AnyadirColocacion(TColocacionCamara* colocacion) override;

    // --- positioning (each marks the view changed and the height pending) ---
    void PonerModoJuego(bool juego) override;
    void MirarLibrePosDireccion(const TVector3& pos, const TVector3& dir) override;
    void MirarLibrePosPunto(const TVector3& pos, const TVector3& objetivo) override;
    void MirarLibrePosOrientacion(const TVector3& pos, float a, float b, float c) override;
    // Moves the look-at point to (x, z) at velocidad per tick.
    void MoverAPunto(const TVector2D& punto, float velocidad) override;
    void PararMovimiento() override { movimiento = CAMARA_QUIETA; }
    // One zoom level out (alejar) or in, when no transition runs.
    void CambiarNivelZoom(bool alejar);
    // Scrolling; fijar leaves no blend from the old point. The game camera's scrolls keep the
    // view's reach on the map.
    void AvanzarAdelante(float d, bool fijar);
    void AvanzarLado(float d, bool fijar);
    void Elevar(float d, bool fijar);
    void DesplazarEnPantalla(const TVector3& direccion, float d);
    void PonerVagar(bool vagar);
    // The reach of the view as it is drawn, which the scrolls keep on the map; none at first.
    void PonerAlcanceVista(const TAlcanceVista& alcance) { alcanceVista = alcance; }

    // --- queries ---
    // punto + distancia x R(a, b, c) (0, 0, -1): the eye that looks at punto.
    static TVector3 CalcularPosicion(const TVector3& punto, float a, float b, float c,
                                     float distancia);
    // R(a, b, c) = Rz(c) Ry(b) Rx(a): x turns first.
    static TCuaternion Rotacion(float a, float b, float c);
    TVector3 PuntoMiradoEnTerreno(const TVector3& pos, float a, float b, float c) const;
    TVector3 PuntoMiradoDesde(const TVector3& pos) const;
    float DarAlturaSuelo(const TVector2D& punto) const;
    int32_t DarEnteSeguido() const { return enteSeguido.id; }
    // The yaw and the ground point for the sound listener.
    float DarGiro() const { return angulo.y; }
    TVector2D DarPuntoSuelo() const override { return CrearVector2D(puntoMira.x, puntoMira.z); }

    // --- clocks ---
    void Tick();
    void Actualizar(float t);

    // --- orders ---
    void EncolarOrden(const TOrdenCamara& orden);
    void EncolarColocacion(const TVector3& posicion, const TVector3& mira) override;
    void EncolarPuntoMira(const TVector3& punto, float tiempo) override;
    void EncolarPuntoPosicion(const TVector3& punto, float tiempo) override;
    // A flight of the eye along the key points; without any, an order that moves nothing.
    void EncolarRecorridoPosicion(const TNodoCamara* nodos, int32_t numero) override;
    void EncolarModoJuego(bool juego) override;
    void EncolarPausa(float ms) override;
    void EncolarMirarEnte(const char* nombre) override;
    void EncolarEspera();
    bool EnEspera() const;
    void QuitarEspera();
    void EjecutarOrdenes() override { movimiento = CAMARA_ORDENES; }
    void VaciarOrdenes() override { ordenes.clear(); }
    void PonerHandleFin(CHandleBool* handle) override;
    void CrearSplines() override;
    void EncolarTrayectoria(const char* nombre, bool desdeAnterior, bool volver,
                            float tiempoInicial, float tiempoVuelta) override;
    void EncolarTrayectoriaMirarEnte(const char* nombre, bool desdeAnterior, bool volver,
                                     float tiempoInicial, float tiempoVuelta) override;
    TRutaCamara* BuscarRuta(const char* nombre) const;
    TColocacionCamara* BuscarColocacion(const char* nombre) const override;
    // One world tick of the queue while in mode 3.
    void ProcesarOrdenes();
    // Where the end handle and other script handles are looked up; without one, the world's
    // mission script.
    void PonerEntornoScript(CEntornoScript* entorno) { entornoScript = entorno; }

    // The camera block of a saved game. 0 or the first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // Fields the owner and the interface set and read.
    TVector3 anguloAnterior;
    TVector3 angulo;
    float inclinacionZoom = kInclinacionEstandar;
    float inclinacionZoomInicio = kInclinacionEstandar;
    float distanciaZoom = kDistanciaEstandar;
    float distanciaZoomInicio = kDistanciaEstandar;
    float distancia = kDistanciaEstandar;
    float distanciaExtra = 0.0f;
    float progresoZoomAnterior = 1.0f;
    float progresoZoom = 1.0f;
    float progresoExtraAnterior = 1.0f;
    float progresoExtra = 1.0f;
    float pasoZoom = 0.04f;
    float velocidadBajada = 0.1f;
    bool modoJuego = true;
    int32_t movimiento = CAMARA_QUIETA;
    TVector3 destinoMovimiento;
    float velocidadMovimiento = 0.0f;
    TEnteSeguido enteSeguido;
    TVector3 puntoMira;
    TVector3 puntoMiraAnterior;
    TVector3 adelante;
    TVector3 derecha;
    bool vistaCambiada = false;
    bool alturaPendiente = true;
    CMapaLogico* mapa = nullptr;
    std::list<TOrdenCamara> ordenes;
    std::vector<std::unique_ptr<TRutaCamara>> rutas;
    std::vector<std::unique_ptr<TColocacionCamara>> colocaciones;
    TVector3 puntoMiraFrame;
    // The script number of the end handle; -1 for none.
    int32_t handleFin = -1;
    TVector3 anguloFrame;
    TVector3 ojo;
    TVector2D direccionVagar;
    int32_t cuentaVagar = 0;

private:
    CMundo* DarMundo() const;
    bool MapaCargado() const;
    void ReiniciarZoom();
    void Cambiar() { vistaCambiada = alturaPendiente = true; }
    // antes: the look-at point before a scroll of the game camera, whose view is kept on the map.
    void Ajustar(bool fijar, bool soloZ, const TVector3* antes);
    // adelante and derecha from the yaw.
    void OrientarDesplazamiento();
    // A ray from pos along dir against the terrain; false when it meets none.
    bool IntersectarTerreno(const TVector3& pos, const TVector3& dir, TVector3* punto) const;
    TVector3 DireccionEstandar() const;
    // Where the game camera looks when it takes over from the free eye.
    TVector3 SueloAlVolver(const TVector3& ojoLibre) const;
    bool DentroDelMapa(const TVector3& punto) const;
    std::optional<TVector3> PuntoEjercitoLocal() const;
    // The troop followed when the local player may see it, else null.
    CTropa* TropaVisible(int32_t id) const;
    // Where the camera looks at the troop; none for a flying troop without soldiers.
    std::optional<TVector3> PuntoTropa(const CTropa* tropa) const;
    void TickMover();
    void TickSeguir();
    void Vagar();
    void AvanzarZoom();
    void SeguirSuelo();
    void ConstruirVista(const TVector3& angulos, float distanciaFrame);
    CHandleBool* BuscarHandleFin() const;
    // Orders.
    bool EjecutarOrden(TOrdenCamara* orden);
    bool EvaluarRecorridos(TOrdenCamara* orden);
    TVector3 UltimaMiraEncolada(bool* hay) const;
    TVector3 UltimaPosicionEncolada(bool* hay) const;
    TVector3 MiraActual() const;
    TVector3 PosicionActual() const;
    CEnte* BuscarEntePorNombre(const char* nombre) const;

    CEntornoScript* entornoScript = nullptr;
    TAlcanceVista alcanceVista;
};
