/*
 * Owns what the scenery shows and runs it: terrain, meadow, water, wind, effects, models and the
 * objects that use them. Init builds the shared textures and services, then CargarEscenarioVisual
 * and CargarPradera add the ground. From then on Update advances the state once per tick, Preparar
 * interpolates it for a frame and Render draws the passes in a fixed order. Parts hold plain
 * pointers to one another, so they must be released users first, which is what the order in End is
 * for. It also registers with the render device as a resource, so that Liberar and Restaurar can
 * handle the models' device data.
 */
#include "engine3d/scenery/EscenarioVisual.h"

#include <cstdio>

#include "engine3d/atmosphere/Niebla.h"
#include "engine3d/atmosphere/Viento.h"
#include "engine3d/effects/GestorEfectos.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/effects/Turbulencia.h"
#include "engine3d/models/ContadorPoligonos.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/scenery/ObjetoGraficoConMemoria.h"
#include "engine3d/terrain/Pradera.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "engine3d/water/Olas.h"
#include "engine3d/water/Rios.h"
#include "platform/GfxTypes.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/ServiciosRestauracion.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/textures/GestorTexturasFuego.h"
#include "render/textures/TexturaRuido.h"

namespace {

constexpr int kTamBloqueArenaHuesos = 4096;
// The scenery's light: half grey all round.
constexpr uint32_t kLuzAmbiente = 0xff808080;
constexpr const char* kCarpetaPraderas = ".\\PRADERAS\\";
// The stock frames of the troop icons among the effect cells.
constexpr int32_t kMarcoAtaque = 34;
constexpr int32_t kMarcoEspera = 36;
// The effects list's draw passes, each in its place of the frame.
constexpr int32_t kPasadaTrasObjetos = 2;
// The numbers name passes and do not give their order: a frame runs 2, then 0, then 1.
constexpr int32_t kPasadaTrasRios = 0;
constexpr int32_t kPasadaFinal = 1;

int32_t TexturasModelo(const CModelo& modelo) {
    int32_t total = 0;
    for (int32_t objeto = 0; objeto < modelo.DarNumObjetos(); objeto++) {
        total += modelo.DarNumTexturas(objeto);
    }
    return total;
}

// The ripple of that quality, started. Without its start pictures it stays unstarted and the
// water simply does not ripple.
std::unique_ptr<CTexturaRuido> NuevoRuido(bool altaCalidad) {
    std::unique_ptr<CTexturaRuido> ruido;
    if (altaCalidad) {
        ruido = std::make_unique<CTexturaRuido256>();
    } else {
        // The chosen class fixes the ripple's size, so a change of quality needs a new object, as
        // CambiarCalidadAgua makes.
        ruido = std::make_unique<CTexturaRuido128>();
    }
    (void)ruido->Init();
    return ruido;
}

}  // namespace

CEscenarioVisual::CEscenarioVisual(CDisplayDevice* nuevoDisplay, const CAlturasTerreno* nuevas)
    : display(nuevoDisplay), alturas(nuevas) {}

CEscenarioVisual::~CEscenarioVisual() { End(); }

CRenderDevice* CEscenarioVisual::DarRenderDevice() const {
    return display ? display->DarRenderDevice() : nullptr;
}

plat::GfxSystem* CEscenarioVisual::DarDirectDraw() const {
    return display ? display->DarDirectDraw() : nullptr;
}

bool CEscenarioVisual::DispositivoListo() const {
    const CRenderDevice* dispositivo = DarRenderDevice();
    // All three must hold before drawing: a render device, initialised, with an underlying device.
    // Render relies on the last when it sets render states directly.
    return dispositivo && dispositivo->IsInit() && dispositivo->DarDispositivo();
}

// --- lifecycle ---

void CEscenarioVisual::Limpiar() {
    iniciado = false;
    terrenoMostrado = false;
    // Makes the first Render after an Init work out the depth keys.
    clavesPendientes = true;
    balanceoActivo = true;
    marco = 0;
    registrado = false;
    msPorTick = 0;
    aguaAltaCalidad = false;
    actualizaciones = 0;
    interpolacion = 0.0f;
    nombrePradera[0] = '\0';
}

int32_t CEscenarioVisual::Init(CDisplayDevice* nuevoDisplay, int32_t nuevoMsPorTick,
                               bool altaCalidad) {
    // End must come before Limpiar and before the display changes: it reads registrado and the old
    // display to withdraw from the device, and Limpiar clears that flag.
    End();
    Limpiar();
    display = nuevoDisplay;
    // Set after Limpiar, which would put these two back to their defaults.
    msPorTick = nuevoMsPorTick;
    aguaAltaCalidad = altaCalidad;
    CRenderDevice* dispositivo = DarRenderDevice();
    if (!dispositivo || IniciarTexturasModelos() != 0) {
        return 1;
    }
    terrenoMostrado = true;
    // The effects list created further down draws from this object's cache, so it has to exist
    // first.
    texturasEfecto = std::make_unique<CTexturasEfecto>();
    if (texturasEfecto->Init(dispositivo, DarDirectDraw()) != 0) {
        return 1;
    }
    if (dispositivo->RegistrarRecurso(this) != 0) {
        return 1;
    }
    // Set once the device has accepted the registration, so End withdraws just what was
    // registered.
    registrado = true;
    if (IniciarTexturasAnimadas() != 0) {
        return 1;
    }
    IniciarMuertos();
    efectos = std::make_unique<CListaEfectos>();
    if (efectos->Init(this, &texturasEfecto->DarCache(), dispositivo, DarDirectDraw()) != 0) {
        return 1;
    }
    if (arenaHuesos.Init(kTamBloqueArenaHuesos) != 0) {
        return 1;
    }
    // Set last: after a failed Init it stays false, so CargarModelo refuses requests and
    // CambiarCalidadAgua does nothing. The parts already built wait for End.
    iniciado = true;
    return 0;
}

int32_t CEscenarioVisual::IniciarTexturasModelos() {
    lectorPTX.Init();
    if (texturasModelos.Init(&lectorPTX, DarRenderDevice(), DarDirectDraw(), 0) != 0) {
        return 1;
    }
    // Created here but started later, in IniciarTexturasAnimadas: the model services need its
    // address now.
    fuego = std::make_unique<CGestorTexturasFuego>();
    TServiciosCargaModelo servicios;
    servicios.texturas = &texturasModelos;
    servicios.renderDevice = DarRenderDevice();
    servicios.directDraw = DarDirectDraw();
    servicios.fuego = fuego.get();
    // Without engine parameters the option word keeps its default of zero.
    if (const TParametrosMotor* parametros = display->DarParametrosMotor()) {
        servicios.flagsMotor = parametros->flagsMotor;
    }
    return modelos.Init(servicios);
}

// The ripple textures, the statistics and the fire textures. The ripples are optional: without
// their start pictures the water simply does not ripple.
int32_t CEscenarioVisual::IniciarTexturasAnimadas() {
    ruido = NuevoRuido(aguaAltaCalidad);
    estadistica.Reiniciar();
    // Needs the object made by IniciarTexturasModelos, so Init must call that one first.
    return fuego->Init(DarRenderDevice(), DarDirectDraw());
}

int32_t CEscenarioVisual::CambiarCalidadAgua(bool altaCalidad) {
    if (!iniciado || altaCalidad == aguaAltaCalidad) return 0;
    std::unique_ptr<CTexturaRuido> nuevo = NuevoRuido(altaCalidad);
    // The rivers let go of the old ripple before it is destroyed.
    const int32_t resultado = rios ? rios->RecrearTexturas(nuevo.get(), display) : 0;
    // Destroys the old ripple, which is why the rivers were given the new one above. The switch is
    // completed even when the rivers report a failure, which the caller receives.
    ruido = std::move(nuevo);
    aguaAltaCalidad = altaCalidad;
    return resultado;
}

// Also runs from Init on an object that has nothing yet and again from the destructor, so optional
// parts are tested before use.
void CEscenarioVisual::End() {
    if (iniciado) IndicarCargaEscenario(false);
    QuitarClima();
    // Graphic objects, plain or with memory, are built on the cache's models, so they go before
    // modelos.End destroys those.
    objetos.Vaciar();
    objetosConMemoria.clear();
    fueraRejilla.clear();
    QuitarObjetos();
    QuitarPradera();
    QuitarAgua();
    modelos.End();
    // Models are loaded through this texture cache, so it ends after them.
    texturasModelos.End();
    terreno.reset();
    TerminarGraficosTropas();
    QuitarNiebla();
    // The list's entities draw with the effect cache's textures: they go first.
    if (efectos) {
        efectos->DarTexturas().End();
        efectos->End();
        efectos.reset();
    }
    texturasEfecto.reset();
    ruido.reset();
    estadistica.Reiniciar();
    if (registrado && DarRenderDevice()) {
        (void)DarRenderDevice()->QuitarRecurso(this);
    }
    registrado = false;
    viento.reset();
    // The models were loaded with a pointer to the fire textures, so these outlive both the model
    // cache and the meadow's model.
    fuego.reset();
    arenaHuesos.Liberar();
    iniciado = false;
}

// --- loading ---

// The meadow and the effects list stand on the terrain, so they let go of it with it.
void CEscenarioVisual::QuitarTerreno() {
    // The meadow was initialised with a pointer to the terrain, so it has to go before the terrain
    // does.
    QuitarPradera();
    if (efectos) {
        efectos->PonerTerreno(nullptr);
    }
    terreno.reset();
    ReconstruirRejilla();
}

void CEscenarioVisual::QuitarPradera() {
    // The meadow keeps working with its model by plain pointer, so the model is destroyed second.
    pradera.reset();
    modeloPradera.reset();
}

int32_t CEscenarioVisual::CargarEscenarioVisual(const char* fichero, int32_t opcion) {
    // The old terrain goes before the arguments are checked, so a failed load leaves the scenery
    // without one.
    QuitarTerreno();
    IndicarCargaEscenario(true);
    CRenderDevice* dispositivo = DarRenderDevice();
    if (!dispositivo || !alturas || !fichero) {
        return 1;
    }
    // Built in a local: a terrain that fails to load is destroyed on return and never reaches the
    // member.
    auto nuevo = std::make_unique<CTerrenoVisual>();
    const int resultado =
        nuevo->Init(fichero, alturas, dispositivo, DarDirectDraw(), uint32_t(opcion));
    if (resultado != 0) {
        return resultado;
    }
    terreno = std::move(nuevo);
    // The wind covers one more than the cells along each side: 64 x 64 cells give 65 x 65.
    const int32_t resultadoViento = CrearViento(terreno->DarColumnas() + 1, terreno->DarFilas() + 1);
    if (resultadoViento != 0) {
        return resultadoViento;
    }
    if (efectos) {
        efectos->PonerTerreno(terreno.get());
    }
    ReconstruirRejilla();
    return 0;
}

int32_t CEscenarioVisual::CrearViento(int32_t ancho, int32_t fondo) {
    viento = std::make_unique<CViento>();
    const int32_t resultado =
        viento->Init(display ? display->DarParametrosMotor() : nullptr, ancho, fondo);
    if (resultado != 0) {
        // A wind that did not start is dropped, so the null tests elsewhere are enough to know
        // whether there is one.
        viento.reset();
    }
    return resultado;
}

int32_t CEscenarioVisual::CargarPradera(const char* nombre) {
    // The meadow takes its size and ground from the terrain, so that must be loaded first.
    if (!terreno) {
        return 1;
    }
    QuitarPradera();
    // snprintf cuts a long name to the buffer and terminates it; a null name becomes an empty one.
    std::snprintf(nombrePradera, sizeof nombrePradera, "%s", nombre ? nombre : "");
    // Loaded outside the shared cache and owned here, so Liberar and Restaurar must treat it apart
    // from the cached models.
    auto modelo = std::make_unique<CModelo>();
    if (CargarModeloPBA(modelo.get(), kCarpetaPraderas, nombrePradera, &texturasModelos,
                        DarRenderDevice(), DarDirectDraw(), fuego.get(), 0) != 0) {
        return 1;
    }
    // Declared after its model, so on a failed return it is destroyed before it. The old meadow is
    // already gone by then, and the scenery is left with none.
    auto nueva = std::make_unique<CPradera>();
    if (nueva->Init(modelo.get(), terreno->DarColumnas(), terreno->DarFilas(), terreno.get()) !=
        0) {
        return 1;
    }
    modeloPradera = std::move(modelo);
    pradera = std::move(nueva);
    return 0;
}

// --- per tick and per frame ---

void CEscenarioVisual::Update(uint32_t tick) {
    // Game time follows from the tick: tick 20 at 50 ms is 1000. The product is unsigned and wraps
    // after 2^32 ms, about 49 days.
    const uint32_t milisegundos = tick * uint32_t(msPorTick);
    ActualizarAgua(milisegundos);
    if (pradera) {
        pradera->Actualizar(int32_t(milisegundos));
    }
    // A ripple that could not start is left alone, as stepping it needs its start pictures.
    if (ruido && ruido->IsOk()) {
        (void)ruido->Paso();
    }
    ActualizarMuertos(milisegundos);
    if (fuego) {
        fuego->Actualizar(milisegundos);
    }
    if (efectos) {
        efectos->Actualizar();
    }
    ActualizarVientoYClima();
    if (terreno) {
        terreno->Actualizar();
    }
    for (auto& [id, objeto] : objetosConMemoria) {
        // Objects with memory are updated even when hidden; they are told so and decide for
        // themselves.
        objeto->Actualizar(EstaOculto(objeto->DarVivo()));
    }
    actualizaciones++;
}

void CEscenarioVisual::Preparar(CRenderContext* contexto, float nuevaInterpolacion,
                                bool mapaCompleto) {
    // Leaves everything as the previous frame had it, the stored interpolation included.
    if (!contexto || !DispositivoListo()) {
        return;
    }
    if (terreno && terrenoMostrado) {
        terreno->Preparar(contexto, mapaCompleto, nuevaInterpolacion);
    }
    if (efectos) {
        efectos->Interpolar(contexto, nuevaInterpolacion);
    }
    PrepararAgua(contexto, nuevaInterpolacion);
    if (viento) {
        viento->Interpolar(nuevaInterpolacion);
    }
    if (pradera) {
        pradera->Preparar(nuevaInterpolacion);
    }
    // Kept so that the drawing that follows can use the same fraction as the parts prepared here.
    interpolacion = nuevaInterpolacion;
}

void CEscenarioVisual::DibujarTerreno(CRenderContext* contexto, int32_t flags) {
    // Uses the terrain without a test: Render calls this only when there is one and it is shown.
    if ((flags & kRenderMapaCompleto) != 0) {
        terreno->DibujarMapaCompleto(contexto);
    } else {
        terreno->Dibujar(contexto, false);
    }
}

// Opaque things come first, then water and blended ones, since blending needs what lies behind
// already drawn. The part marks tell the optional meter which work follows, and the same part can
// be entered several times in a frame.
void CEscenarioVisual::Render(CRenderContext* contexto, int32_t flags) {
    if (!contexto || !DispositivoListo()) {
        return;
    }
    ReiniciarPoligonosFrame();
    if (clavesPendientes) {
        CalcularClavesProfundidad(contexto);
    }
    fueraRejilla.clear();
    // Worked out once, so the drawing here and the clearing at the end agree.
    const bool conTerreno = terreno && terrenoMostrado;
    if (conTerreno) {
        EmpezarParte(EParteFrame::Terreno);
        DibujarTerreno(contexto, flags);
    }
    // Cannot be null here, because DispositivoListo has just tested it.
    plat::GfxDevice* gfx = DarRenderDevice()->DarDispositivo();
    (void)gfx->SetRenderState(plat::rs::Ambient, kLuzAmbiente);
    EmpezarParte(EParteFrame::Recogida);
    Recoger(contexto, flags);
    EmpezarParte(EParteFrame::Estaticos);
    DibujarSuperpuestos(contexto);
    DibujarEstaticosOpacos(contexto);
    if (pradera) {
        pradera->Dibujar(contexto);
    }
    EmpezarParte(EParteFrame::Dinamicos);
    RenderGraficosTropas(contexto);
    EmpezarParte(EParteFrame::Estaticos);
    DibujarFijos(contexto);
    DibujarObjetosConMemoria(contexto);
    (void)gfx->SetRenderState(plat::rs::Lighting, 0);
    EmpezarParte(EParteFrame::Dinamicos);
    DibujarSombras(contexto);
    DibujarDinamicosOpacos(contexto);
    DibujarFueraDeRejilla(contexto);
    DibujarPasadaEfectos(contexto, kPasadaTrasObjetos);
    EmpezarParte(EParteFrame::Agua);
    DibujarRios(contexto);
    DibujarPasadaEfectos(contexto, kPasadaTrasRios);
    // Entered again because the effects pass just before switched the meter to its own part when
    // there are effects.
    EmpezarParte(EParteFrame::Agua);
    DibujarOlas(contexto);
    EmpezarParte(EParteFrame::Efectos);
    DibujarClimaSuelo(contexto);
    EmpezarParte(EParteFrame::Estaticos);
    DibujarEstaticosMezclados(contexto);
    EmpezarParte(EParteFrame::Dinamicos);
    DibujarTintados(contexto);
    DibujarPasadaEfectos(contexto, kPasadaFinal);
    EmpezarParte(EParteFrame::Efectos);
    DibujarClima(contexto);
    if (medidor) {
        medidor->Terminar();
    }
    // The lighting request is cleared only in a frame that drew the terrain; while it is hidden
    // the request stays for a later one.
    if (conTerreno) {
        terreno->LimpiarPeticionIluminar();
    }
    marco++;
}

void CEscenarioVisual::EmpezarParte(EParteFrame parte) {
    if (medidor) {
        medidor->Empezar(parte);
    }
}

void CEscenarioVisual::DibujarPasadaEfectos(CRenderContext* contexto, int32_t pasada) {
    // Without effects the meter's current part goes on unchanged.
    if (efectos) {
        EmpezarParte(EParteFrame::Efectos);
        efectos->DibujarPasada(contexto, pasada);
    }
}

// --- services ---

bool CEscenarioVisual::IntersectarTerreno(const TVector3* desde, const TVector3* hacia,
                                          TVector3* punto, int32_t* columna,
                                          int32_t* fila) const {
    if (!terreno || !desde || !hacia) {
        return false;
    }
    // The ray's direction is the difference of the two points and is not normalised: from (0, 10,
    // 0) to (5, 0, 0) it is (5, -10, 0).
    const TVector3 direccion = CrearVector3(hacia->x - desde->x, hacia->y - desde->y,
                                            hacia->z - desde->z);
    return terreno->IntersectarRayo(*desde, direccion, punto, columna, fila);
}

CTextura* CEscenarioVisual::DarTexturaFX(int32_t indice) const {
    return texturasEfecto ? texturasEfecto->Dar(indice) : nullptr;
}

int32_t CEscenarioVisual::CargarModelo(const char* carpeta, const char* nombre,
                                       CModelo** modelo, int32_t opciones) {
    // Writes null just as the cache does on failure, so callers can rely on the out pointer either
    // way.
    if (!iniciado) {
        if (modelo) {
            *modelo = nullptr;
        }
        return 1;
    }
    return modelos.CargarModelo(carpeta, nombre, modelo, opciones);
}

int32_t CEscenarioVisual::CrearObjetoGrafico(const char* carpeta, const char* nombre,
                                             int32_t* id, int32_t tipo, CPoolMemoria* arena) {
    CModelo* modelo = nullptr;
    // Fixed objects have their rigid meshes placed in world space, and this option makes the cache
    // load a separate copy when the model has such meshes.
    const int32_t opciones = tipo == kObjetoGraficoFijo ? kCargaObjetosFijos : 0;
    // The id pointer is tested first, so no model is loaded for a caller that could not receive
    // the object.
    if (!id || CargarModelo(carpeta, nombre, &modelo, opciones) != 0) {
        return 1;
    }
    return objetos.Crear(modelo, arena, tipo, id);
}

int32_t CEscenarioVisual::LiberarObjetoGrafico(int32_t id) { return objetos.Destruir(id); }

void CEscenarioVisual::DarEstadisticaRender(CRenderContext* contexto, bool cursorHardware) {
    if (contexto) {
        estadistica.DibujarEnContexto(contexto, cursorHardware);
    }
}

ICampoViento* CEscenarioVisual::CrearCampoViento(int fuerza) { return ::CrearCampoViento(fuerza); }

void CEscenarioVisual::PonerColorEfecto(int32_t id, uint32_t color) {
    if (efectos) {
        efectos->PonerColorEfecto(id, color);
    }
}

void CEscenarioVisual::LiberarEfecto(int32_t id) {
    if (efectos) {
        efectos->LiberarEfecto(id);
    }
}

int CEscenarioVisual::LanzarGeneradorParticulas(const TGeneradorParticulas& generador,
                                                ICampoViento* campo, int32_t* idEfecto) {
    // The id is written without a test, so callers must pass a valid pointer.
    if (!efectos) {
        *idEfecto = -1;
        return -1;
    }
    return efectos->LanzarGeneradorParticulas(generador, campo, idEfecto);
}

void CEscenarioVisual::PonerHierbaPradera(int x, int z, const THierbaPradera& hierba) {
    // The model is a byte of the meadow file; anything wider names no model.
    if (pradera && hierba.modelo >= 0 && hierba.modelo <= kSinHierba) {
        pradera->PonerCelda(x, z, uint8_t(hierba.modelo), hierba.alturaBase, hierba.color[0],
                            hierba.color[1], hierba.color[2], hierba.extender);
    }
}

IPraderaVisual* CEscenarioVisual::DarPraderaVisual() { return pradera.get(); }

IGestorEfectos* CEscenarioVisual::DarGestorEfectos() {
    return efectos ? efectos->DarGestor() : nullptr;
}

CSuperficie* CEscenarioVisual::DarTexturaMarco(int32_t numero) {
    // Just the two troop icons can be asked for here; other numbers give null even if the cache
    // has that frame.
    if (!efectos || (numero != kMarcoAtaque && numero != kMarcoEspera)) {
        return nullptr;
    }
    return efectos->DarTexturas().DarTextura(numero);
}

// --- device resource ---

void CEscenarioVisual::Liberar() {
    // Frees the models' fixed buffers while the models stay loaded, so pointers to them remain
    // good until Restaurar.
    for (int32_t i = 0; i < modelos.DarNumModelos(); i++) {
        modelos.DarModelo(i)->LiberarBuffersFijos();
    }
    if (modeloPradera) {
        modeloPradera->LiberarBuffersFijos();
    }
}

int32_t CEscenarioVisual::Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) {
    for (int32_t i = 0; i < modelos.DarNumModelos(); i++) {
        // Stops at the first model that fails, leaving those after it, the meadow's model and the
        // terrain untouched in this call.
        const int32_t resultado = modelos.DarModelo(i)->Restaurar(&dispositivo, &sistema);
        if (resultado != 0) {
            return resultado;
        }
    }
    if (modeloPradera) {
        (void)modeloPradera->Restaurar(&dispositivo, &sistema);
    }
    if (terreno) {
        // Marks the terrain as changed so that it does not go on with what it had before the
        // device was restored.
        terreno->MarcarCambiado();
    }
    return 0;
}

int32_t CEscenarioVisual::DarNumTexturas() const {
    int32_t total = 0;
    for (int32_t i = 0; i < modelos.DarNumModelos(); i++) {
        // A shared model counts once however many objects show it, because the cache lists it
        // once. The meadow's model is not in that list.
        total += TexturasModelo(*modelos.DarModelo(i));
    }
    return total;
}

int32_t CEscenarioVisual::DarNumTexturasTotal() const {
    return texturasModelos.DarNumTexturasTotal() + DarNumTexturas();
}

// --- what the world asks ---

int CEscenarioVisual::Init(int duracionTick, uint32_t opciones) {
    // Reuses the display given to the constructor or to an earlier Init; with none, the other
    // overload returns 1.
    return Init(display, duracionTick, (opciones & kOpcionAguaAltaCalidad) != 0);
}

int CEscenarioVisual::Cargar(const char* fichero) { return CargarEscenarioVisual(fichero, 0); }

ITerrenoVisual* CEscenarioVisual::DarTerreno() { return terreno.get(); }

void CEscenarioVisual::Preparar(IRenderContext* contexto, float nuevaInterpolacion,
                                bool mapaCompleto) {
    // A context of another class becomes null in the cast, and the overload called here returns at
    // once on null.
    Preparar(dynamic_cast<CRenderContext*>(contexto), nuevaInterpolacion, mapaCompleto);
}

void CEscenarioVisual::Render(IRenderContext* contexto, bool mapaCompleto) {
    Render(dynamic_cast<CRenderContext*>(contexto), mapaCompleto ? kRenderMapaCompleto : 0);
}

int32_t CEscenarioVisual::CrearObjetoGrafico(const char* carpeta, const char* modelo) {
    return CrearObjetoGraficoTipo(carpeta, modelo, 0);
}

int32_t CEscenarioVisual::CrearObjetoGraficoTipo(const char* carpeta, const char* modelo,
                                                 int32_t tipo) {
    int32_t id = -1;
    // Turns the result code into the interface's convention: the id, or -1 on failure.
    return CrearObjetoGrafico(carpeta, modelo, &id, tipo, nullptr) == 0 ? id : -1;
}

CObjetoGrafico* CEscenarioVisual::DarObjetoGrafico(int32_t id) { return objetos.Dar(id); }

// --- objects with memory ---

int32_t CEscenarioVisual::CrearObjetoConMemoria(const char* carpeta, const char* nombre,
                                                int32_t* id) {
    CModelo* modelo = nullptr;
    if (!id || CargarModelo(carpeta, nombre, &modelo, 0) != 0) {
        return 1;
    }
    auto objeto = std::make_unique<CObjetoGraficoConMemoria>();
    // The object frees itself on failure, and no id has been used up yet.
    if (objeto->Init(modelo, this) != 0) {
        return 1;
    }
    *id = siguienteIdMemoria++;
    // The map owns the object. Destroying it does not hand its id back, so a stale id finds
    // nothing instead of a newer object.
    objetosConMemoria[*id] = std::move(objeto);
    return 0;
}

CObjetoGraficoConMemoria* CEscenarioVisual::DarObjetoConMemoria(int32_t id) const {
    const auto it = objetosConMemoria.find(id);
    return it != objetosConMemoria.end() ? it->second.get() : nullptr;
}

// An unknown id is ignored. Pointers got earlier from DarObjetoConMemoria for this id stop being
// valid.
void CEscenarioVisual::DestruirObjetoConMemoria(int32_t id) { objetosConMemoria.erase(id); }

int32_t CEscenarioVisual::CrearObjetoConMemoria(const char* carpeta, const char* modelo,
                                                bool /*suaveNiebla*/) {
    int32_t id = -1;
    return CrearObjetoConMemoria(carpeta, modelo, &id) == 0 ? id : -1;
}

IObjetoGraficoConMemoria* CEscenarioVisual::BuscarObjetoConMemoria(int32_t id) {
    return DarObjetoConMemoria(id);
}
