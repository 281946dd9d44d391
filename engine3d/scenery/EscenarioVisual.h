#pragma once
// The visual side of one mission: it owns, loads, steps and draws everything seen in the 3D world.
// The world starts it when a mission is prepared, loads the terrain into it, steps it once per
// logic tick, and the game mode prepares and draws it once per frame. Game objects make, find and
// destroy their graphic objects through it by id and cast rays against its terrain.
//
// The parts of later work (corpses, rivers, shore waves, weather, fog) are absent members: each
// step skips them, and the world's questions about them get neutral answers.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/PoolMemoria.h"
#include "engine3d/atmosphere/Clima.h"
#include "engine3d/effects/AnilloRango.h"
#include "engine3d/models/Muertos.h"
#include "engine3d/models/LectorPTX.h"
#include "engine3d/models/ObjetoGrafico.h"
#include "engine3d/scenery/CacheModelos.h"
#include "engine3d/scenery/EstadisticaRender.h"
#include "engine3d/scenery/LotesTextura.h"
#include "engine3d/scenery/PartesFrame.h"
#include "engine3d/scenery/RejillaObjetosEstaticos.h"
#include "engine3d/scenery/RegistroObjetosGraficos.h"
#include "engine3d/scenery/TexturasEfecto.h"
#include "render/device/RecursoDispositivo.h"
#include "render/textures/CacheTexturas.h"
#include "world/IEscenarioVisual.h"

class CAlturasTerreno;
class CFichero;
class CDisplayDevice;
class CGestorTexturasFuego;
class CListaEfectos;
class CModelo;
class CNiebla;
class COlas;
class CObjetoGraficoConMemoria;
class CPradera;
class CRios;
class CRenderContext;
class CTerrenoVisual;
class CTexturaRuido;
class CTextura;
class CViento;

// Render flag: the whole map is in view.
constexpr int32_t kRenderMapaCompleto = 0x1;
// Engine option bit that asks for the high-quality ripple textures.
constexpr uint32_t kOpcionAguaAltaCalidad = 0x40;

class CEscenarioVisual : public IEscenarioVisual, public CRecursoDispositivo {
public:
    // The scenery draws on that display; its terrain stands on the world's height grid.
    CEscenarioVisual(CDisplayDevice* display, const CAlturasTerreno* alturas);
    ~CEscenarioVisual() override;
    CEscenarioVisual(const CEscenarioVisual&) = delete;
    CEscenarioVisual& operator=(const CEscenarioVisual&) = delete;

    // --- lifecycle ---
    // Ends what it held and builds the fixed parts on the display, stepped every msPorTick
    // milliseconds. 0, or 1 at the first step that fails (what was built stays until End).
    [[nodiscard]] int32_t Init(CDisplayDevice* nuevoDisplay, int32_t msPorTick,
                               bool aguaAltaCalidad);
    // Releases everything; nothing when not started.
    void End() override;
    // Every member back to its empty value; End has freed them.
    void Limpiar();
    bool EstaIniciado() const { return iniciado; }

    // --- loading ---
    // The terrain of the file over the world's height grid, in place of any earlier one. 0, or
    // the terrain's failure (the scenery is then without terrain).
    [[nodiscard]] int32_t CargarEscenarioVisual(const char* fichero, int32_t opcion);

    // The map's object map: static records and fixed objects from ".\OBJMAPA\" models, then the
    // object grid. 0; 1 when the file cannot be opened or is cut short (nothing loaded), or when
    // some entry's model failed (the other entries are kept and the grid is built).
    [[nodiscard]] int CargarMapaObjetos(const char* fichero) override;
    int32_t DarNumObjetosEstaticos() const { return numEstaticos; }
    TObjetoEstatico* DarObjetoEstatico(int32_t indice) {
        return indice >= 0 && indice < numEstaticos ? &estaticos[size_t(indice)] : nullptr;
    }
    // Each static record's depth in the view of the context, kept from the first frame on.
    void CalcularClavesProfundidad(CRenderContext* contexto);
    // The static records sorted into the grid over the terrain (an empty grid without one).
    void ReconstruirRejilla();
    // The static records' models follow the engine's alpha-test option again.
    void AplicarAlfaTest();
    // Another water quality: a ripple of the other size in place of the current one, and the
    // rivers' textures rebuilt for it from their file. 0 (nothing changes when the quality is
    // already that one or the scenery is not started), else the rivers' failure.
    [[nodiscard]] int32_t CambiarCalidadAgua(bool altaCalidad);
    bool EsAguaAltaCalidad() const { return aguaAltaCalidad; }

    // The meadow of the grass model of that name under ".\PRADERAS\" over the terrain, in place
    // of any earlier one. 0, or 1 (no meadow) without a terrain or when the model is unusable.
    [[nodiscard]] int32_t CargarPradera(const char* nombre);
    // The wind over an area of that many samples; 0, or the wind's failure (no wind).
    [[nodiscard]] int32_t CrearViento(int32_t ancho, int32_t fondo);
    // The rivers of the file over the terrain, in place of any earlier ones; 1 (no rivers)
    // without a terrain or when the file cannot be loaded.
    [[nodiscard]] int CargarMapaRios(const char* fichero) override;
    // The shore waves of the file; 1 (no waves) when it cannot be loaded.
    [[nodiscard]] int CargarMapaOlas(const char* fichero) override;
    // The fog map of the file, in place of any earlier one, in the effects list's last pass. 0;
    // 1 when the file cannot be read (the fog stays, empty and registered) or the fog cannot be
    // made (no fog).
    [[nodiscard]] int CargarMapaNiebla(const char* fichero) override;
    CNiebla* DarNiebla() const { return niebla.get(); }

    // --- per tick and per frame ---
    // The game time is tick x milliseconds per tick.
    void Update(uint32_t tick);
    // Once per frame before drawing, at the interpolation factor; nothing while the device
    // cannot draw.
    void Preparar(CRenderContext* contexto, float interpolacion, bool mapaCompleto);
    // Draws the scenery in its fixed order; flags: kRenderMapaCompleto.
    void Render(CRenderContext* contexto, int32_t flags);

    // --- visibility and batches (each frame, from Render) ---
    // Moved objects filed into the grid cell under them, or into the outside list.
    void ReubicarObjetos();
    // The grid against the view frustum, or the cells under the view's ground footprint.
    void RecorrerRejilla(CRenderContext* contexto);
    void RecorrerHuella(CRenderContext* contexto);
    // One moving object's or static record's groups queued by texture when in view.
    void EncolarObjeto(CObjetoGrafico* objeto, CRenderContext* contexto);
    void EncolarEstatico(TObjetoEstatico* estatico, CRenderContext* contexto);
    // None of the object's covered cells is seen by the local player (false without terrain).
    bool EstaOculto(const CObjetoGrafico* objeto) const;
    // The same over a cell rectangle.
    bool CeldasOcultas(int32_t x, int32_t z, int32_t ancho, int32_t fondo) const;

    // --- draw passes ---
    void DibujarSuperpuestos(CRenderContext* contexto);
    void DibujarEstaticosOpacos(CRenderContext* contexto);
    void DibujarFijos(CRenderContext* contexto);
    void DibujarObjetosConMemoria(CRenderContext* contexto);
    void DibujarDinamicosOpacos(CRenderContext* contexto);
    void DibujarFueraDeRejilla(CRenderContext* contexto);
    void DibujarEstaticosMezclados(CRenderContext* contexto);
    void DibujarTintados(CRenderContext* contexto);
    // Blob shadows, then structure shadows, on the ground.
    void DibujarSombras(CRenderContext* contexto);
    void DibujarSombrasBlob(CRenderContext* contexto, const std::vector<CObjetoGrafico*>& lista);
    void DibujarSombrasEstructuras(CRenderContext* contexto,
                                   const std::vector<CObjetoGrafico*>& lista);
    // The terrain's light over a map point as a grey colour (alpha 0); 0 without terrain.
    uint32_t DarLuzTerreno(float x, float z) const;

    // --- objects with memory ---
    // A structure's object on the model, made with its remembered copy. 0 with its id, or 1.
    [[nodiscard]] int32_t CrearObjetoConMemoria(const char* carpeta, const char* nombre,
                                                int32_t* id);
    CObjetoGraficoConMemoria* DarObjetoConMemoria(int32_t id) const;
    void DestruirObjetoConMemoria(int32_t id);

    const TRejillaObjetos& DarRejilla() const { return rejilla; }
    const CLotesTextura& DarLotes() const { return lotes; }
    const std::vector<CObjetoGrafico*>& DarFueraDeRejilla() const { return fueraRejilla; }
    const std::vector<CObjetoGrafico*>& DarSombrasBlob() const { return sombrasBlob; }
    const std::vector<CObjetoGrafico*>& DarSombrasEstructuras() const {
        return sombrasEstructuras;
    }
    const std::vector<CObjetoGrafico*>& DarSombrasTintados() const { return sombrasTintados; }
    const std::vector<TLote*>& DarTintados() const { return tintados; }
    bool DarBalanceoActivo() const { return balanceoActivo; }
    void PonerBalanceoActivo(bool activo) { balanceoActivo = activo; }

    // --- services ---
    // The terrain's ray test along the ray from `desde` through `hacia`; false without terrain
    // or without a hit. Each out pointer may be null.
    bool IntersectarTerreno(const TVector3* desde, const TVector3* hacia, TVector3* punto,
                            int32_t* columna, int32_t* fila) const;
    // Effect texture 0 to 6 (the blob shadows, the route line, four arrows, the structure
    // shadows); null out of range or not loaded.
    CTextura* DarTexturaFX(int32_t indice) const;
    // The model cache: 0 with the model (when asked for), or the load's failure.
    [[nodiscard]] int32_t CargarModelo(const char* carpeta, const char* nombre, CModelo** modelo,
                                       int32_t opciones);
    // A graphic object of the model, of that kind (kObjetoGraficoFijo places its meshes in world
    // space), bones from the arena (null: its own). 0 with its id, or 1 (the id not written).
    [[nodiscard]] int32_t CrearObjetoGrafico(const char* carpeta, const char* nombre, int32_t* id,
                                             int32_t tipo, CPoolMemoria* arena);
    // Frees the object of the id: the new count of its list, or 0 when the id names none.
    int32_t LiberarObjetoGrafico(int32_t id);
    // Counts the frame and draws the statistics overlay; the shell says whether the hardware
    // cursor is in use.
    void DarEstadisticaRender(CRenderContext* contexto, bool cursorHardware);

    CTerrenoVisual* DarTerrenoVisual() const { return terreno.get(); }
    const CCacheModelos& DarCacheModelos() const { return modelos; }
    const CRegistroObjetosGraficos& DarRegistro() const { return objetos; }
    CTexturaRuido* DarTexturaRuido() const { return ruido.get(); }
    CGestorTexturasFuego* DarTexturasFuego() const { return fuego.get(); }
    CPoolMemoria* DarArenaHuesos() { return &arenaHuesos; }
    CListaEfectos* DarListaEfectos() const { return efectos.get(); }
    CViento* DarViento() const { return viento.get(); }
    CPradera* DarPradera() const { return pradera.get(); }
    CRios* DarRios() const { return rios.get(); }
    COlas* DarOlas() const { return olas.get(); }
    void PonerAguaMostrada(bool nuevosRios, bool nuevasOlas) {
        riosMostrados = nuevosRios;
        olasMostradas = nuevasOlas;
    }
    bool DarTerrenoMostrado() const { return terrenoMostrado; }
    void PonerTerrenoMostrado(bool mostrado) { terrenoMostrado = mostrado; }
    uint32_t DarMarco() const { return marco; }
    // Told where each part of Render begins and where the frame ends; null for none.
    void PonerMedidorPartes(IMedidorPartesFrame* nuevo) { medidor = nuevo; }
    uint32_t DarActualizaciones() const { return actualizaciones; }
    float DarInterpolacion() const { return interpolacion; }
    int32_t DarMsPorTick() const { return msPorTick; }

    // --- device resource ---
    // Every model, and the meadow's, lets go of its fixed buffers; the restore refills them from
    // the model files and relights the terrain.
    void Liberar() override;
    [[nodiscard]] int32_t Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) override;
    int32_t DarNumTexturas() const override;
    int32_t DarNumTexturasTotal() const override;

    // --- what the world asks ---
    [[nodiscard]] int Init(int duracionTick, uint32_t opciones) override;
    [[nodiscard]] int Cargar(const char* fichero) override;
    ITerrenoVisual* DarTerreno() override;
    void Actualizar(int32_t tick) override { Update(uint32_t(tick)); }
    void Preparar(IRenderContext* contexto, float interpolacion, bool mapaCompleto) override;
    void Render(IRenderContext* contexto, bool mapaCompleto) override;
    int32_t CrearObjetoGrafico(const char* carpeta, const char* modelo) override;
    int32_t CrearObjetoGraficoTipo(const char* carpeta, const char* modelo,
                                   int32_t tipo) override;
    CObjetoGrafico* DarObjetoGrafico(int32_t id) override;
    void DestruirObjetoGrafico(int32_t id) override { (void)LiberarObjetoGrafico(id); }

    int32_t CrearObjetoConMemoria(const char* carpeta, const char* modelo,
                                  bool suaveNiebla) override;
    IObjetoGraficoConMemoria* BuscarObjetoConMemoria(int32_t id) override;
    void LiberarObjetoConMemoria(int32_t id) override { DestruirObjetoConMemoria(id); }

    // --- the weather ---
    ILluvia* DarLluvia() override;
    CClima* DarClima() const { return clima.get(); }
    // Creates the weather once, of that kind (1 snow, 2 dust, else rain) with the four hold
    // bounds and the lightning frequency; a second call keeps the first weather.
    void CrearClima(int32_t tipo, const TParamsClima& params);
    void IniciarLluvia(int32_t modo, const int32_t (&periodos)[4], float intensidad) override;
    void CrearLluvia(int32_t modo, const int32_t (&periodos)[4], float intensidad) override;
    void ActualizarLluvia(const TVector3& posicionCamara, const TVector3& direccionCamara,
                          float a, float b) override;
    // Asked each time a splash lands, so a test handed before or after the weather is made
    // serves it alike; forgotten at End.
    void PonerConsultaAgua(const CConsultaAgua* prueba) override { consultaAgua = prueba; }
    ICampoViento* CrearCampoViento(int fuerza) override;
    void PonerColorEfecto(int32_t id, uint32_t color) override;
    void LiberarEfecto(int32_t id) override;
    [[nodiscard]] int LanzarGeneradorParticulas(const TGeneradorParticulas& generador,
                                                ICampoViento* campo, int32_t* idEfecto) override;
    [[nodiscard]] int CargarGraficosPraderas(const char* nombre) override {
        return CargarPradera(nombre);
    }
    void PonerHierbaPradera(int x, int z, const THierbaPradera& hierba) override;
    IPraderaVisual* DarPraderaVisual() override;
    IGestorEfectos* DarGestorEfectos() override;
    // The troop icons' frames, 34 and 36; null for any other number.
    CSuperficie* DarTexturaMarco(int32_t numero) override;
    const char* DarNombrePradera() const { return nombrePradera; }

    // --- troops on the ground: corpses, routes and markers, nets, range rings ---
    // Hands a corpse of that definition to the corpses with the terrain's width (the value is
    // the variant); 0 and nothing without corpses, else the corpses' answer (1: no such
    // definition).
    int32_t AnadirMuerto(const char* tipo, int32_t valor, const TCuaternion* orientacion,
                         const TVector3* posicion, CObjetoGrafico* cuerpo);
    CMuertos* DarMuertos() const { return muertos.get(); }
    // A route through the points (at least two), coloured by its type (2 light blue, 3 yellow,
    // any other white), thin for a troop that is not selected, with a pulsing marker at every
    // point but the first.
    void DibujarRuta(CRenderContext* contexto, const TVector3* puntos, int32_t numPuntos,
                     int32_t tipo, bool delgada);
    // A square marker of the texture's cell {u0, v0, u1, v1}, turned by the angle; uncentred, it
    // starts at the position and lies along the angle.
    void DibujarMarca(CRenderContext* contexto, const TVector3& posicion, const float (&celda)[4],
                      float tamano, float angulo, bool centrada, CTextura* textura);
    // The ring of an id; null when there is none.
    CAnilloRango* DarAnillo(int32_t id) const;
    void CrearCadaver(const char* nombre, int32_t color, const TCuaternion& orientacion,
                      const TVector3& posicion, IObjetoGrafico* objeto) override;
    IEntidadGraficaRed* CrearEntidadGraficaRed() override;
    void LiberarEntidadGraficaRed(IEntidadGraficaRed* red) override;
    // Drawn with the context of the frame's render; nothing before the first.
    void DibujarLineaRuta(const TVector3* puntos, int32_t numPuntos, bool cerrada,
                          bool noSeleccionada) override;
    int32_t CrearAnillo(const TVector3& centro, float radio, int32_t tipo, bool marcado) override;
    void MoverAnillo(int32_t id, const TVector3& centro) override;
    void DestruirAnillo(int32_t id) override;

private:
    CRenderDevice* DarRenderDevice() const;
    plat::GfxSystem* DarDirectDraw() const;
    // A render device with a device to draw with.
    bool DispositivoListo() const;
    [[nodiscard]] int32_t IniciarTexturasModelos();
    [[nodiscard]] int32_t IniciarTexturasAnimadas();
    void DibujarTerreno(CRenderContext* contexto, int32_t flags);
    void EmpezarParte(EParteFrame parte);
    // The effects list's pass, when there is a list.
    void DibujarPasadaEfectos(CRenderContext* contexto, int32_t pasada);
    void QuitarTerreno();
    void QuitarPradera();
    // The corpses from "Def\muertos.dat"; without them (no file, a picture missing) none.
    void IniciarMuertos();
    void ActualizarMuertos(uint32_t milisegundos);
    // Keeps the frame's context for the route lines and draws the corpses.
    void RenderGraficosTropas(CRenderContext* contexto);
    // The rings leave the effects list before it ends; the corpses go.
    void TerminarGraficosTropas();
    // Rivers and shore waves: stepped, blended, drawn in their two places of the frame, freed.
    void ActualizarAgua(uint32_t milisegundos);
    void PrepararAgua(CRenderContext* contexto, float interpolacion);
    void DibujarRios(CRenderContext* contexto);
    void DibujarOlas(CRenderContext* contexto);
    void QuitarAgua();
    void QuitarObjetos();
    void SoltarDinamicos();
    // The frame's batches and shadow lists from the grid.
    void Recoger(CRenderContext* contexto, int32_t flags);
    // One map-object entry read and placed; false when its model failed.
    bool CargarEntradaMapa(CFichero* fichero, int32_t version, TObjetoEstatico* siguiente);
    void RecorrerCuadro(CRenderContext* contexto, int32_t x0, int32_t z0, int32_t x1, int32_t z1,
                        int32_t profundidad, int32_t padre);
    void RecogerCelda(TCeldaRejilla& celda, CRenderContext* contexto);
    void RecogerFila(int32_t fila, float izquierda, float derecha, CRenderContext* contexto);
    void EncolarSombra(CObjetoGrafico* objeto, bool tintado);
    void EncolarGrupos(CObjetoGrafico* objeto, const TObjetoModelo& mostrado,
                       const TMatriz4& matriz);
    void DibujarLoteDinamico(CRenderContext* contexto, TLote* lote);
    // The skins from primero on that share its state, in one call; the batch after them.
    TLote* DibujarPieles(CRenderContext* contexto, TLote* primero);
    void ColocarFijo(CObjetoGrafico* objeto);
    void DibujarConMemoria(CRenderContext* contexto, CObjetoGraficoConMemoria* objeto,
                           bool* iluminacion);
    // The wind with the weather's amount, then the weather, whose gust the effects lean with.
    void ActualizarVientoYClima();
    // The weather's ground pass (splashes) and its own pass (veil, drops, flakes, layers).
    void DibujarClimaSuelo(CRenderContext* contexto);
    void DibujarClima(CRenderContext* contexto);
    void QuitarClima();
    // The fog leaves the effects list and goes.
    void QuitarNiebla();

    bool iniciado = false;
    CDisplayDevice* display = nullptr;
    const CAlturasTerreno* alturas = nullptr;
    CLectorPTX lectorPTX;
    CCacheTexturas texturasModelos;
    CCacheModelos modelos;
    CRegistroObjetosGraficos objetos;
    bool terrenoMostrado = false;
    IMedidorPartesFrame* medidor = nullptr;
    std::unique_ptr<CTerrenoVisual> terreno;
    uint32_t marco = 0;
    std::unique_ptr<CTexturasEfecto> texturasEfecto;
    bool registrado = false;
    std::unique_ptr<CTexturaRuido> ruido;
    CEstadisticaRender estadistica;
    int32_t msPorTick = 0;
    std::unique_ptr<CGestorTexturasFuego> fuego;
    bool aguaAltaCalidad = false;
    CPoolMemoria arenaHuesos;
    uint32_t actualizaciones = 0;
    float interpolacion = 0.0f;
    char nombrePradera[256] = "";
    std::unique_ptr<CListaEfectos> efectos;
    std::unique_ptr<CViento> viento;
    std::unique_ptr<CModelo> modeloPradera;
    std::unique_ptr<CPradera> pradera;
    std::unique_ptr<CMuertos> muertos;
    std::map<int32_t, std::unique_ptr<CAnilloRango>> anillos;
    CRenderContext* contextoFrame = nullptr;
    std::unique_ptr<CRios> rios;
    std::unique_ptr<COlas> olas;
    std::unique_ptr<CClima> clima;
    std::unique_ptr<CNiebla> niebla;
    const CConsultaAgua* consultaAgua = nullptr;
    bool riosMostrados = true;
    bool olasMostradas = true;
    // The object map's static records (the first numEstaticos are valid), the grid over them.
    std::vector<TObjetoEstatico> estaticos;
    int32_t numEstaticos = 0;
    bool mapaObjetosCargado = false;
    bool clavesPendientes = true;
    TRejillaObjetos rejilla;
    // Per frame: batches, objects outside the grid that moved, shadow lists, tinted batches.
    CLotesTextura lotes;
    std::vector<CObjetoGrafico*> fueraRejilla;
    std::vector<CObjetoGrafico*> sombrasBlob;
    std::vector<CObjetoGrafico*> sombrasEstructuras;
    std::vector<CObjetoGrafico*> sombrasTintados;
    std::vector<TLote*> tintados;
    // The frame's scratch of the skins drawn together, kept to spare a frame its allocations.
    std::vector<TLote*> pieles;
    std::vector<uint16_t> indicesPieles;
    bool balanceoActivo = true;
    // Objects with memory by id, in creation order.
    std::map<int32_t, std::unique_ptr<CObjetoGraficoConMemoria>> objetosConMemoria;
    int32_t siguienteIdMemoria = 1;
};
