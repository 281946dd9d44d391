#pragma once
// The weather of a mission: rain, snow or desert dust falling in a 20 x 20 box that follows the
// camera. The amount of rain or snow heads for a target, holds for a while and turns to the
// other extreme; gusts come and go; heavy rain flashes with lightning. It feeds the wind the
// flames and smoke lean with, the terrain's cloud shadows, the weather's ambience sound and the
// saved game. It is stepped once per logic tick, moved once per frame and drawn in two passes of
// the scenery. Everything it draws from chance comes from presentation's generator: peers see
// their own rain and that never moves what they share.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Vector3.h"
#include "render/device/RecursoDispositivo.h"
#include "world/ILluvia.h"

class CBufferVertices;
class CLectorImagenes;
class CListaEfectos;
class CRenderContext;
class CRenderDevice;
class CTerrenoVisual;
class CTextura;
struct TParametrosMotor;

// Kinds of weather.
constexpr int32_t kClimaLluvia = 0;
constexpr int32_t kClimaNieve = 1;
constexpr int32_t kClimaArena = 2;
// Engine flag that switches every atmospheric effect off.
constexpr uint32_t kMotorSinAtmosfera = 0x8;

constexpr int32_t kNumGotasClima = 1000;
constexpr int32_t kNumSalpicadurasClima = 100;
constexpr int32_t kNumCoposClima = 1500;
constexpr int32_t kNumCapasClima = 6;

// The scenario's weather settings: how long rain and dry spells hold (in ticks of 1/15 s) and
// how often lightning strikes (0 to 1).
struct TParamsClima {
    int32_t lluviaMin = 0;
    int32_t lluviaMax = 0;
    int32_t secoMin = 0;
    int32_t secoMax = 0;
    float frecuenciaRelampagos = 0.0f;
};

// Flags of TEstadoClima.
constexpr uint32_t kEstadoClimaAplicarCantidad = 0x1;
constexpr uint32_t kEstadoClimaScript = 0x2;

// The saved and scripted state; 24 bytes on file, little-endian in this order.
struct TEstadoClima {
    uint32_t flags = 0;
    float cantidad = 0.0f;
    float objetivo = 0.0f;
    float paso = 0.0f;  // amount units per tick / 10
    float frecuenciaRelampagos = 0.0f;
    int32_t mantener = 0;
};
void EscribirEstadoClima(const TEstadoClima& estado, uint8_t (&bytes)[kTamEstadoLluvia]);
TEstadoClima LeerEstadoClima(const uint8_t (&bytes)[kTamEstadoLluvia]);

// Whether map cell (fila, columna) is deep water or shore; splashes there look different.
using FConsultaAgua = std::function<bool(int32_t fila, int32_t columna)>;

struct TGotaLluvia {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float fase = 0.0f;  // 1 at the top falling to 0 at the bottom
    float base = 0.0f;
};

struct TSalpicadura {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float fase = 0.0f;
    bool visible = false;
    int32_t variante = 0;  // 0 on water, 1 elsewhere
};

// Flake states.
constexpr int32_t kCopoEsperando = 0;
constexpr int32_t kCopoEnUso = 1;
constexpr int32_t kCopoApagandose = 2;
constexpr int32_t kCopoSinUso = 3;

struct TCopo {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float derivaX = 0.0f, reserva = 0.0f, derivaZ = 0.0f;
    float fase = 0.0f;
    float base = 0.0f;
    int32_t estado = kCopoSinUso;
};

// A screen overlay layer of blowing snow or sand.
struct TCapaClima {
    float x = 0.0f, y = 0.0f;  // fractions of the viewport
    float angulo = 0.0f;
    float escala = 0.0f;
};

// What the weather works with: the effects list (its terrain and effect texture cells), the
// engine's flags and tick rate, and the device and graphics system its drop picture loads on
// (without them nothing loads nor registers); the water query may be empty.
struct TEntornoClima {
    CListaEfectos* lista = nullptr;
    const TParametrosMotor* parametros = nullptr;
    CRenderDevice* dispositivo = nullptr;
    plat::GfxSystem* sistema = nullptr;
    FConsultaAgua consultaAgua;
};

class CClima : public ILluvia, public CRecursoDispositivo {
public:
    // States of the amount's cycle.
    static constexpr int32_t kMoviendo = 0;
    static constexpr int32_t kManteniendo = 1;
    static constexpr int32_t kEligiendo = 2;

    CClima();
    ~CClima() override;
    CClima(const CClima&) = delete;
    CClima& operator=(const CClima&) = delete;

    // The weather of a kind (any kind but snow and dust rains). 0, or the first error with
    // everything released.
    [[nodiscard]] int32_t Init(int32_t nuevoTipo, TEntornoClima entorno, const TParamsClima& p);
    void End();
    bool EstaIniciado() const { return iniciado; }

    // --- steps ---
    // Once per logic tick.
    void Actualizar();
    // Once per frame: the box goes 15 units ahead of the camera along its view direction.
    void Posicionar(const TVector3& posicionCamara, const TVector3& direccionVista);
    // Once per frame after Posicionar, at fraction f of the current tick.
    void Animar(float f);
    // The weather pass and the ground pass (rain splashes).
    void Dibujar(CRenderContext* contexto);
    void DibujarSuelo(CRenderContext* contexto);

    // --- queries and commands ---
    // The gust's wind; false (out untouched) while no gust blows.
    bool DarViento(TVector3* out) const;
    float DarFuerzaRafaga() const;
    float DarCantidadLluvia() const { return float(cantidad) * 0.001f; }
    float DarNivelSonido() const;
    void LanzarRelampago() override;
    void PonerEstado(const TEstadoClima& s);
    // Whether a state read from a file is one this weather could have saved.
    bool EsEstadoPosible(const TEstadoClima& s) const;
    TEstadoClima DarEstadoClima() const;
    void PonerCantidad(float a);

    // --- what the world reads ---
    float DarIntensidad() const override { return DarNivelSonido(); }
    int32_t DarTipo() const override { return tipo; }
    bool TomarTrueno() override;
    void DarEstado(uint8_t (&estado)[kTamEstadoLluvia]) const override;
    [[nodiscard]] bool PonerEstado(const uint8_t (&estado)[kTamEstadoLluvia]) override;
    int32_t DarGotas() const override { return cantidad; }
    void ModificarLluvia(const TCambioLluvia& cambio) override;

    // --- device resource ---
    void Liberar() override;
    [[nodiscard]] int32_t Restaurar(CRenderDevice& renderDevice,
                                    plat::GfxSystem& sistema) override;

    // --- what tests and the scenery read ---
    bool Apagado() const;
    int32_t DarCantidad() const { return cantidad; }
    int32_t DarEstadoCiclo() const { return estado; }
    int32_t DarMantener() const { return mantener; }
    int32_t DarPaso() const { return paso; }
    int32_t DarRelampago() const { return relampago; }
    int32_t DarNumSalpicaduras() const { return numSalpicaduras; }
    float DarFuerza() const { return fuerza; }
    float DarObjetivo() const { return objetivo; }
    float DarFaseRafaga() const { return faseRafaga; }
    int32_t DarEstadoRafaga() const { return estadoRafaga; }
    // The cloud-shadow strength given to the terrain last, 0 to 255.
    uint8_t DarSombraNubes() const { return sombraNubes; }
    const TVector3& DarCentro() const { return centro; }
    const CTextura* DarTexturaGota() const { return textura.get(); }
    // The veil's colour this frame; 0 when no veil is drawn.
    uint32_t DarColorVelo(float nivel) const;
    float DarNivelVelo() const;
    std::vector<TGotaLluvia>& DarGotasCaja() { return gotas; }
    std::vector<TCopo>& DarCopos() { return copos; }
    std::vector<TSalpicadura>& DarSalpicaduras() { return salpicaduras; }
    const std::array<TCapaClima, kNumCapasClima>& DarCapas() const { return capas; }
    // Tests place the gust where their case needs it.
    void PonerRafaga(int32_t nuevoEstado, float fase) {
        estadoRafaga = nuevoEstado;
        faseRafaga = fase;
    }

private:
    void InitLluvia();
    void InitNieve();
    void InitArena();
    [[nodiscard]] int32_t CargarTexturaGota();
    void CrearTablaGiros();
    int32_t PasosSegundo() const;
    // The list's terrain, asked each time: the scenery may load another under the weather.
    CTerrenoVisual* Terreno() const;
    void PonerSombraNubes(int32_t valor);
    // One tick of each kind.
    void ActualizarLluvia();
    void ActualizarNieve();
    void ActualizarCiclo();
    void ActualizarRafagas(float incremento);
    void ProbarRelampago();
    void NuevaRafaga();
    // Frame movement.
    void MoverGotas(float a, const TVector3& d);
    void MoverSalpicaduras(float b, const TVector3& d);
    void MoverCopos(float c, const TVector3& d, bool polvo);
    void MoverCapas(float c, const TVector3& d, float k);
    void ColocarSalpicadura(TSalpicadura* s) const;
    // Drawing.
    void DibujarVelo(CRenderContext* contexto, float nivel);
    void DibujarLluvia(CRenderContext* contexto);
    void DibujarCopos(CRenderContext* contexto, bool polvo);
    void DibujarSalpicaduras(CRenderContext* contexto);
    void DibujarCapas(CRenderContext* contexto, float nivel, int32_t celda);
    void PonerMatrizCaja(CRenderDevice* dispositivo) const;
    // The render state the drops and flakes draw with: the weather's own texture.
    void PonerEstadoTextura(CRenderDevice* dispositivo) const;
    // Unlocks the locked vertices and draws the first quads of them in the box's frame; nothing
    // is drawn when the unlock fails or there are none.
    void DibujarQuads(CRenderDevice* dispositivo, CBufferVertices* bloqueado,
                      int32_t quads) const;

    int32_t tipo = kClimaLluvia;
    TVector3 centro;
    TVector3 centroAnterior;
    TVector3 direccionVista;
    CListaEfectos* lista = nullptr;
    const TParametrosMotor* parametros = nullptr;
    CRenderDevice* dispositivo = nullptr;
    plat::GfxSystem* sistema = nullptr;
    std::vector<TGotaLluvia> gotas;
    std::vector<TCopo> copos;  // one more than kNumCoposClima: the last is only a neighbour
    std::vector<TSalpicadura> salpicaduras;
    std::array<TCapaClima, kNumCapasClima> capas{};
    int32_t ticksDesdeFrame = 0;
    float ultimaFraccion = 0.0f;
    bool iniciado = false;
    int32_t estado = kManteniendo;
    int32_t cantidad = 0;
    int32_t mantener = 0;
    int32_t numSalpicaduras = 0;
    float anchoMapa = 0.0f;  // cells - 1
    float altoMapa = 0.0f;
    std::unique_ptr<CTextura> textura;
    std::unique_ptr<CLectorImagenes> lector;
    float faseRemolino = 0.0f;
    float giro = 0.0f;
    int32_t relampago = 0;
    bool trueno = false;
    float fuerza = 0.0f;
    float objetivo = 0.0f;
    int32_t paso = 10;
    float frecuenciaRelampagos = 0.0f;
    int32_t estadoRafaga = 0;
    int32_t esperaRafaga = 0;
    float faseRafaga = 0.0f;
    float rafagaX = 1.0f, rafagaZ = 0.0f;
    bool script = false;
    TParamsClima params;
    int32_t dibujados = 0;
    // Entry 4i + j: corner j of a quad turned by i x pi / 128, as (cos, sin).
    std::vector<std::array<float, 2>> tablaGiros;
    FConsultaAgua consultaAgua;
    float inclinacion = 0.0f;
    int32_t tiempoFrame = 0;
    uint8_t sombraNubes = 255;
};
