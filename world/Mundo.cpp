#include "world/Mundo.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RegistroRutas.h"
#include "base/Archivo.h"
#include "base/Fichero.h"
#include "base/Mensajes.h"
#include "base/SistemaFicheros.h"
#include "base/Texto.h"
#include "defs/Agrupamientos.h"
#include "map/EstructurasMapa.h"
#include "map/MapaLogicoReducido.h"
#include "map/Obstaculo.h"
#include "map/ZonaPradera.h"
#include "movement/Proyectil.h"
#include "orders/Diplomacia.h"
#include "script/EntornoScriptJuego.h"
#include "script/ErroresScript.h"
#include "script/ProgramaScript.h"
#include "script/ScriptMision.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/CondicionEnte.h"
#include "troops/Critter.h"
#include "world/ConsultaAgua.h"
#include "world/ConsultasMundo.h"
#include "world/ContextoSerializacion.h"
#include "world/FicheroEscenario.h"
#include "world/FicheroMapaLogico.h"
#include "world/IPantallaCarga.h"
#include "world/FicheroMurallas.h"
#include "world/FicheroObstaculos.h"
#include "world/FicheroPraderas.h"
#include "world/FicheroTerreno.h"
#include "world/ICampoViento.h"
#include "world/IConfiguracionJuego.h"
#include "world/IDispositivoRender.h"
#include "world/IEscenarioVisual.h"
#include "world/IGestorSonidosJuego.h"
#include "world/IModoJuego.h"
#include "world/IReproductorCinematica.h"
#include "world/MapaVisibilidad.h"
#include "world/MarcaBandada.h"
#include "world/SonidoAmbiente.h"
#include "world/VistaDepuracionMapa.h"

namespace {

// The scenery's engine options: the settings' engine flags from bit 14 up, moved to bit 8, and
// their bit 6.
constexpr uint32_t kBitOpcionesEngine = 0x40;
constexpr int kDesplazamientoOpcionesEngine = 14;
constexpr int kPosicionOpcionesEngine = 8;
constexpr int kFuerzaViento = 15;

uint32_t OpcionesEscenario(uint32_t flagsEngine) {
    return ((flagsEngine >> kDesplazamientoOpcionesEngine) << kPosicionOpcionesEngine) |
           (flagsEngine & kBitOpcionesEngine);
}

// Empties a vector and starts it anew with the world's growth step; nothing is freed but the
// block.
template <class T>
void Recrear(CVectorDinamico<T>* vector) {
    // An empty vector takes no block, so this cannot fail.
    (void)vector->Init(0, kPasoVectorDinamico);
}

// The presence byte of a record that must be there: the environment and the script come as a
// pair behind the byte that says the script holds a program.
void SerializarRegistroPresente(CArchivo* archivo, int* resultado) {
    bool presente = true;
    if (*resultado == 0 && (archivo->SerializarBool(&presente) != 0 || !presente)) {
        *resultado = 1;
    }
}

// Deletes every item of a list or vector of owned objects and empties it.
template <class T>
void BorrarElementos(CLista<T*>* lista) {
    while (typename CLista<T*>::TNodo* nodo = lista->DarCabeza()) {
        T* elemento = nodo->elemento;
        lista->QuitarNodo(nodo);
        delete elemento;
    }
}

template <class T>
void BorrarElementos(CVectorDinamico<T*>* vector) {
    for (int i = 0; i < vector->DarNumElementos(); i++) {
        delete (*vector)[i];
    }
    vector->End();
}

// A visual step of the scenario load: its file slot and the message of its failure.
struct TPasoVisual {
    TFicheroEscenario fichero;
    const char* error;
};

constexpr TPasoVisual kPasosVisuales[] = {
    {ESCENARIO_VISUAL, "Error cargando el escenario visual"},
    {ESCENARIO_OBJETOS, "El mapa de objetos no se pudo cargar"},
    {ESCENARIO_AGUA, "El mapa de rios no se pudo cargar"},
    {ESCENARIO_OLAS, "El mapa de olas no se pudo cargar"},
    {ESCENARIO_NIEBLA, "El mapa de niebla no se pudo cargar"},
};

static_assert(kLongitudModeloPradera == kLongitudNombreEscenario);

// The 2x2-block summary of the map just read, in place of any earlier one. 0, or 1 when out of
// memory (none is kept then).
int CrearMapaReducido(const CMapaLogico& mapa, CMapaLogicoReducido** reducido) {
    delete *reducido;
    *reducido = new (std::nothrow) CMapaLogicoReducido;
    if (*reducido && (*reducido)->Init(&mapa) == 0) {
        return 0;
    }
    delete *reducido;
    *reducido = nullptr;
    return 1;
}

// Runs a scenario reader over the named file; 1 when it cannot be opened.
template <class F>
int LeerFicheroEscenarioCon(const char* nombre, F leer) {
    return LeerConFichero(nombre, [&leer](CFichero* fichero) {
        CFicheroEscenario escenario(fichero);
        return leer(&escenario);
    });
}

}  // namespace

CMundo::CMundo() = default;

bool CMundo::EsNombreDeDatos(const char* nombre) {
    char ruta[kTamRuta];
    return !EsRutaAbsoluta(nombre) && RutaBajoRaiz(nombre, ruta, sizeof ruta) == 0;
}

CMundo::~CMundo() {
    Descargar();
    emisor.End();
}

// --- loading and unloading ---

void CMundo::ReiniciarEstadoMision() {
    listo = 0;
    modoJuego = nullptr;
    ticks = 0;
    for (char* nombre : ficherosEscenario) {
        nombre[0] = '\0';
    }
    inicioEscenarioVisual = 0;
    configTerreno = nullptr;
    efectoAtmosferico = 0;
    estadoLluvia = 0;
    valorReservadoMision = 0;
    // Entities start with mark 0, so none counts as visited until it is marked.
    marcaVisita = 1;
}

int CMundo::Reiniciar(bool partidaGuardada) {
    Descargar();
    if (!EstaDiplomaciaIniciada()) {
        IniciarDiplomacia();
    }
    int resultado = IniciarEscenario();
    if (resultado != 0) {
        return resultado;
    }
    VaciarMiembros();
    resultado = CrearMiembros(partidaGuardada);
    if (resultado == 0) {
        IniciarConsultasMundo();
    }
    return resultado;
}

// Starts the visual scenery for the logic tick and hands the engine flags to the render device.
int CMundo::IniciarEscenario() {
    uint32_t flagsEngine = DarFlagsEngine();
    if (dispositivoRender) {
        dispositivoRender->PonerFlags(~0u, flagsEngine);
    }
    return escenarioVisual ? escenarioVisual->Init(kDuracionTick, OpcionesEscenario(flagsEngine))
                           : 0;
}

void CMundo::VaciarMiembros() {
    ticks = 0;
    for (char* nombre : ficherosEscenario) {
        nombre[0] = '\0';
    }
    configTerreno = nullptr;
    Recrear(&civilizaciones);
    Recrear(&mapasVisibilidad);
    Recrear(&idsEstructuras);
    Recrear(&unidadesMuertas);
    Recrear(&moribundos);
    Recrear(&generadores);
    Recrear(&praderas);
    marcaVisita = 1;
}

int CMundo::CrearMiembros(bool partidaGuardada) {
    if (tablaEntes.Init() != 0 || nombresEntes.Init(kCubetasEntesConNombre) != 0 ||
        objetosConNombre.Init(kCubetasObjetosConNombre) != 0 ||
        rejillaVision.Init(kLadoRejillaVision, kLadoRejillaVision) != 0) {
        return 1;
    }
    entesConNombre.Init();
    tablaObstaculos.Init();
    indiceProyectiles.Init();
    viento = escenarioVisual ? escenarioVisual->CrearCampoViento(kFuerzaViento) : nullptr;
    if (!partidaGuardada) {
        CrearScript();
        listaZonas.Init();
        registroRutas = new CRegistroRutas;
        if (registroRutas->Init(&alturasTerreno) != 0) {
            delete registroRutas;
            registroRutas = nullptr;
            return 1;
        }
        // Made before the mission file is read, whose emplacement groups it keeps.
        datosIA = new (std::nothrow) CDatosIAMision;
        if (!datosIA) {
            return 1;
        }
    }
    emisor.Init(this);
    emisor.PonerLluvia(escenarioVisual ? escenarioVisual->DarLluvia() : nullptr);
    consultaAgua = new CConsultaAgua(&mapa);
    if (escenarioVisual) {
        escenarioVisual->PonerConsultaAgua(consultaAgua);
    }
    return 0;
}

void CMundo::Descargar() {
    LiberarScript();
    LiberarGeneradores();
    TerminarDiplomaciaDeMundo(this);
    delete viento;
    viento = nullptr;
    BorrarElementos(&civilizaciones);
    LiberarMapasVisibilidad();
    LiberarZonasCegadoras();
    LiberarProyectiles();
    LiberarMarcadores();
    BorrarElementos(&critters);
    LiberarOrdenesIniciales();
    BorrarElementos(&sonidosAmbiente);
    LiberarEstructuras();
    BorrarElementos(&moribundos);
    LiberarPraderas();
    planificadorGrupos.End();
    objetosConNombre.Liberar();
    // The summary refers to the map.
    delete mapaReducido;
    mapaReducido = nullptr;
    mapa.End();
    alturasTerreno.End();
    rejillaVision.Liberar();
    unidadesMuertas.End();
    if (escenarioVisual) {
        escenarioVisual->End();
    }
    // The structures the map owned have left the table with the map.
    tablaEntes.End();
    entesConNombre.Init();
    nombresEntes.Liberar();
    LiberarObstaculos();
    avisosDados.Init();
    indiceProyectiles.End();
    LiberarAgrupamientos();
    BorrarElementos(&marcasBandada);
    LiberarActitudesCPU();
    listaZonas.End();
    if (datosIA) {
        datosIA->End();
        delete datosIA;
        datosIA = nullptr;
    }
    LiberarVistaDepuracion();
    CambiarCinematica(nullptr);
    gestorCaminos.End();
    delete consultaAgua;
    consultaAgua = nullptr;
    if (registroRutas) {
        registroRutas->End();
        delete registroRutas;
        registroRutas = nullptr;
    }
    TerminarConsultasMundo();
}

void CMundo::CrearVistaDepuracion() {
    LiberarVistaDepuracion();
    const FCrearVistaDepuracionMapa creador = DarCreadorVistaDepuracionMapa();
    if (!creador) {
        return;
    }
    vistaDepuracion = new (std::nothrow) CVistaDepuracionMapa;
    // The view owns the service from Init on, also when Init fails.
    if (vistaDepuracion && vistaDepuracion->Init(creador(), this) != 0) {
        LiberarVistaDepuracion();
    }
}

void CMundo::LiberarVistaDepuracion() {
    delete vistaDepuracion;
    vistaDepuracion = nullptr;
}

void CMundo::LiberarScript() {
    if (script) {
        script->End();
        delete script;
        script = nullptr;
    }
}

void CMundo::LiberarGeneradores() {
    if (escenarioVisual) {
        for (int i = 0; i < generadores.DarNumElementos(); i++) {
            escenarioVisual->LiberarEfecto(generadores[i].idEfecto);
        }
    }
    generadores.End();
}

void CMundo::LiberarMapasVisibilidad() {
    BorrarElementos(&mapasVisibilidad);
}

// A resting projectile stands in both lists: whichever list finds it first destroys it, which
// takes it out of the index, so the other list's id then finds nothing. A projectile the index
// still holds afterwards is in no list (a frame took it off the flying list): it goes too.
void CMundo::LiberarProyectiles() {
    for (CLista<int32_t>* lista : {&proyectilesVolando, &proyectilesReposo}) {
        while (CLista<int32_t>::TNodo* nodo = lista->DarCabeza()) {
            int32_t id = nodo->elemento;
            lista->QuitarNodo(nodo);
            DestruirProyectil(indiceProyectiles.Buscar(id));
        }
    }
    while (CLista<CProyectil*>::TNodo* nodo = indiceProyectiles.DarElementos().DarCabeza()) {
        DestruirProyectil(nodo->elemento);
    }
}

void CMundo::LiberarOrdenesIniciales() {
    while (CLista<CCondicionEnte*>::TNodo* nodo = ordenesIniciales.DarCabeza()) {
        CCondicionEnte* orden = nodo->elemento;
        ordenesIniciales.QuitarNodo(nodo);
        orden->End();
        delete orden;
    }
}

void CMundo::LiberarEstructuras() {
    for (int i = 0; i < idsEstructuras.DarNumElementos(); i++) {
        if (CEstructura* estructura = BuscarEstructura(idsEstructuras[i])) {
            DestruirEstructura(estructura);
        }
    }
    idsEstructuras.End();
}

void CMundo::LiberarPraderas() {
    modeloPraderas[0] = '\0';
    for (int i = 0; i < praderas.DarNumElementos(); i++) {
        praderas[i]->End();
        delete praderas[i];
    }
    praderas.End();
}

// The world's list only refers to the obstacles in the sectors; the index owns them.
void CMundo::LiberarObstaculos() {
    obstaculos.Init();
    BorrarElementos(&tablaObstaculos.DarElementos());
    tablaObstaculos.End();
}

void CMundo::LiberarActitudesCPU() {
    while (CLista<char*>::TNodo* nodo = actitudesCPU.DarCabeza()) {
        Liberar(nodo->elemento);
        actitudesCPU.QuitarNodo(nodo);
    }
}

void CMundo::Cerrar() {
    IGestorSonidosJuego* sonidos = DarServicioSonidosJuego();
    if (cargado) {
        Descargar();
        cargado = 0;
        if (sonidos) {
            sonidos->PararTodos();
        }
    }
    if (sonidos) {
        sonidos->PonerPausa(false);
    }
}

int CMundo::PrepararCaminos() {
    gestorCaminos.PonerEstructuras(DarEstructurasMapaBasicas());
    const int resultado = gestorCaminos.Init(&mapa);
    return resultado != 0 ? resultado : planificadorGrupos.Init(&mapa, this);
}

// --- scenario files ---

template <class F>
int CMundo::PasoEscenario(TFicheroEscenario fichero, const char* error, F cargar) {
    const char* nombre = ficherosEscenario[fichero];
    if (!nombre[0]) {
        return -1;
    }
    const int resultado = EsNombreDeDatos(nombre) ? cargar(nombre) : 1;
    if (resultado != 0) {
        MostrarMensaje(error, "Error", kMensajeAviso);
    } else {
        AvanzarPasoCargaMundo();
    }
    return resultado;
}

int CMundo::CargarFicherosEscenario(bool partidaGuardada) {
    int estado = CargarFicherosVisuales();
    if (CargarFicherosMapa(partidaGuardada, &estado) != 0) {
        return 1;
    }
    // A saved game names no meadow file: its meadows come with its saved areas, and the map is
    // completed once they are in, so it is the ground the mission started on.
    if (estado > 0 || partidaGuardada) {
        return estado > 0 ? estado : 0;
    }
    return CompletarMapa(false);
}

// The passes that read the meadows' terrain, then the walls and the obstacles over the finished
// grid, then the path finders over it all.
int CMundo::CompletarMapa(bool partidaGuardada) {
    mapa.DerivarPalabraExtra();
    mapa.MarcarConstruibles();
    if (PasoEscenario(ESCENARIO_MURALLAS, "El fichero de murallas no se pudo cargar",
                      [this](const char* n) { return CargarMurallas(n); }) > 0 ||
        PasoEscenario(ESCENARIO_ESQUIVABLES, "El fichero de esquivables no se pudo cargar",
                      [this, partidaGuardada](const char* n) {
                          return CargarEsquivables(n, partidaGuardada);
                      }) > 0) {
        return 1;
    }
    return PrepararCaminos();
}

int CMundo::CargarFicherosVisuales() {
    int estado = -1;
    for (const TPasoVisual& paso : kPasosVisuales) {
        const int resultado = PasoEscenario(paso.fichero, paso.error, [this, &paso](const char* n) {
            return CargarFicheroVisual(paso.fichero, n);
        });
        if (resultado >= 0) {
            estado = resultado;
        }
    }
    return estado;
}

// The terrain's heights are the world's own, read with or without a scenery so every peer stands
// on the same ground; a bad file leaves it flat everywhere alike. A headless world has no scenery
// to load into.
int CMundo::CargarFicheroVisual(TFicheroEscenario fichero, const char* nombre) {
    if (fichero == ESCENARIO_VISUAL) {
        LeerAlturasTerreno(nombre, &alturasTerreno);
    }
    if (!escenarioVisual) {
        return 0;
    }
    switch (fichero) {
        case ESCENARIO_VISUAL: return escenarioVisual->Cargar(nombre);
        case ESCENARIO_OBJETOS: return escenarioVisual->CargarMapaObjetos(nombre);
        case ESCENARIO_AGUA: return escenarioVisual->CargarMapaRios(nombre);
        case ESCENARIO_OLAS: return escenarioVisual->CargarMapaOlas(nombre);
        case ESCENARIO_NIEBLA: return escenarioVisual->CargarMapaNiebla(nombre);
        default: return 0;
    }
}

// The map's steps, each keeping its status as the last step run. A failure ends the load, so no
// later step hides it.
int CMundo::CargarFicherosMapa(bool partidaGuardada, int* estado) {
    auto falla = [estado](int resultado) {
        if (resultado >= 0) {
            *estado = resultado;
        }
        return resultado > 0;
    };
    // The summary is made from the map as read; a saved game brings its own.
    if (falla(PasoEscenario(ESCENARIO_LOGICO, "El Escenario Logico no se pudo cargar",
                            [this, partidaGuardada](const char* n) {
                                const int resultado = CargarMapaLogico(n);
                                return resultado != 0 || partidaGuardada
                                           ? resultado
                                           : CrearMapaReducido(mapa, &mapaReducido);
                            }))) {
        return 1;
    }
    char errorPraderas[kLongitudNombreEscenario + 64];
    std::snprintf(errorPraderas, sizeof errorPraderas,
                  "El fichero de praderas %s no se pudo cargar",
                  ficherosEscenario[ESCENARIO_PRADERAS]);
    if (falla(PasoEscenario(ESCENARIO_PRADERAS, errorPraderas,
                            [this](const char* n) { return CargarPraderas(n); }))) {
        return 1;
    }
    return 0;
}

int CMundo::CargarMapaLogico(const char* fichero) {
    const int resultado = LeerFicheroEscenarioCon(fichero, [this](CFicheroEscenario* escenario) {
        return LeerFicheroMapaLogico(escenario, this, &mapa);
    });
    if (resultado == 0 && escenarioVisual && escenarioVisual->DarTerreno()) {
        mapa.PonerTerrenoVisual(escenarioVisual->DarTerreno());
    }
    return resultado;
}

int CMundo::CargarPraderas(const char* fichero) {
    return LeerFicheroEscenarioCon(fichero, [this](CFicheroEscenario* escenario) {
        return LeerFicheroPraderas(escenario, this, modeloPraderas);
    });
}

int CMundo::CargarMurallas(const char* fichero) {
    return LeerFicheroEscenarioCon(fichero, [this](CFicheroEscenario* escenario) {
        return LeerFicheroMurallas(escenario, &mapa);
    });
}

int CMundo::CargarEsquivables(const char* fichero, bool partidaGuardada) {
    return LeerFicheroEscenarioCon(fichero, [this, partidaGuardada](CFicheroEscenario* escenario) {
        return LeerFicheroObstaculos(escenario, this, partidaGuardada);
    });
}

void CMundo::IniciarEscenarioVisual(int32_t valor) {
    const char* fichero = ficherosEscenario[ESCENARIO_VISUAL];
    if (!fichero[0]) {
        return;
    }
    if (escenarioVisual && !escenarioVisual->DarTerreno()) {
        if (escenarioVisual->Cargar(fichero) == 0) {
            mapa.PonerTerrenoVisual(escenarioVisual->DarTerreno());
        } else {
            MostrarMensaje("Escenario Visual no existente", "Error", kMensajeAviso);
        }
    }
    inicioEscenarioVisual = valor;
}

bool CMundo::HayEscenarioVisual() const {
    return ficherosEscenario[ESCENARIO_VISUAL][0] && escenarioVisual &&
           escenarioVisual->DarTerreno() && inicioEscenarioVisual != 0;
}

// --- the mission script ---

void CMundo::CrearScript() {
    LiberarScript();
    script = new CScriptMision;
    // A fresh script without program cannot fail to start.
    (void)script->Init();
}

int CMundo::CargarScript(const char* fichero) {
    if (!script) {
        CrearScript();
    }
    if (script->Cargar(fichero) != 0) {
        ImprimirErroresScript();
        return 1;
    }
    auto* entorno = new CEntornoScriptJuego;
    // The environment's start only empties it.
    (void)entorno->Init(this);
    script->VincularEntorno(entorno);
    return 0;
}

int CMundo::SerializarScript(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    return archivo->Escribiendo() ? GuardarScript(archivo, contexto)
                                  : CargarScriptGuardado(archivo, contexto);
}

int CMundo::GuardarScript(CArchivo* archivo, CContextoSerializacion* contexto) {
    CProgramaScript* programa = script ? script->DarPrograma() : nullptr;
    bool hayPrograma = programa != nullptr;
    if (archivo->SerializarBool(&hayPrograma) != 0) {
        return 1;
    }
    if (!hayPrograma) {
        return 0;
    }
    CEntornoScript* entorno = programa->DarEntorno();
    int resultado = entorno ? 0 : 1;
    SerializarRegistroPresente(archivo, &resultado);
    SerializarObjetoSiOk(archivo, contexto, &resultado, entorno);
    SerializarRegistroPresente(archivo, &resultado);
    if (resultado == 0) {
        resultado = script->Serializar(archivo, contexto, entorno);
    }
    return resultado;
}

int CMundo::CargarScriptGuardado(CArchivo* archivo, CContextoSerializacion* contexto) {
    LiberarScript();
    bool hayPrograma = false;
    if (archivo->SerializarBool(&hayPrograma) != 0) {
        return 1;
    }
    // A world saved without a script comes back without script and environment.
    if (!hayPrograma) {
        contexto->PonerEntornoScript(nullptr);
        return 0;
    }
    CrearScript();
    auto* entorno = new CEntornoScriptJuego;
    int resultado = 0;
    SerializarRegistroPresente(archivo, &resultado);
    SerializarObjetoSiOk(archivo, contexto, &resultado, entorno);
    contexto->PonerEntornoScript(entorno);
    SerializarRegistroPresente(archivo, &resultado);
    if (resultado == 0) {
        resultado = script->Serializar(archivo, contexto, entorno);
    }
    // Once its file has compiled again the program owns the environment.
    if (!script->DarPrograma()) {
        delete entorno;
        contexto->PonerEntornoScript(nullptr);
    }
    return resultado;
}

// --- civilizations ---

CCivilizacion* CMundo::NuevaCivilizacion(const char* nombre) {
    // The visibility masks hold one bit per civilization.
    const int32_t indice = civilizaciones.DarNumElementos();
    if (indice >= kMaxCivilizaciones) {
        return nullptr;
    }
    auto* civilizacion = new (std::nothrow) CCivilizacion;
    if (!civilizacion || civilizacion->Init(this) != 0) {
        delete civilizacion;
        return nullptr;
    }
    civilizacion->PonerNombre(nombre ? nombre : "");
    AsignarIndiceCivilizacion(civilizacion);
    return civilizacion;
}

bool CMundo::AnyadirCivilizacion(CCivilizacion* civilizacion) {
    if (civilizaciones.Insertar(civilizacion, -1) != 0) {
        return false;
    }
    // A name another civilization holds already keeps finding that one.
    (void)objetosConNombre.Insertar(civilizacion->DarNombre(), civilizacion);
    return true;
}

CCivilizacion* CMundo::BuscarCivilizacion(int32_t id) const {
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        if (civilizaciones[i]->DarIndice() == id) {
            return civilizaciones[i];
        }
    }
    return nullptr;
}

CCivilizacion* CMundo::BuscarObjetoPorNombre(const char* nombre) const {
    CCivilizacion* civilizacion = nullptr;
    return nombre && objetosConNombre.Buscar(nombre, &civilizacion) == 0 ? civilizacion
                                                                          : nullptr;
}

CCivilizacion* CMundo::BuscarCivilizacionPorNombre(const char16_t* nombre) const {
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        if (CompararAnchoSinMayusculas(civilizaciones[i]->DarNombreAncho(), nombre) == 0) {
            return civilizaciones[i];
        }
    }
    return nullptr;
}

CCivilizacion* CMundo::DarCivilizacionNeutral() const {
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        if (civilizaciones[i]->EsNeutral()) {
            return civilizaciones[i];
        }
    }
    return nullptr;
}

CCivilizacion* CMundo::DarCivilizacionLocal() const {
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        if (civilizaciones[i]->EsLocal()) {
            return civilizaciones[i];
        }
    }
    return nullptr;
}

// --- services and members ---

void CMundo::PonerEscenarioVisual(IEscenarioVisual* escenario) {
    escenarioVisual = escenario;
    emisor.PonerLluvia(escenario ? escenario->DarLluvia() : nullptr);
}

uint32_t CMundo::DarFlagsEngine() const {
    return configuracion ? configuracion->DarFlagsEngine() : 0;
}

uint32_t CMundo::DarPalabraDepuracion() const {
    return modoJuego ? modoJuego->DarFlagsDepuracion() : 0;
}

bool CMundo::FlagDepuracionActivo(uint32_t bit) const {
    return FlagDepuracion(DarPalabraDepuracion(), bit);
}

void CMundo::PonerDatosIA(CDatosIAMision* nuevos) {
    if (datosIA && datosIA != nuevos) {
        datosIA->End();
        delete datosIA;
    }
    datosIA = nuevos;
}

bool CMundo::QuitarHandle(int32_t handle) {
    CLista<int32_t>::TNodo* nodo = handlesSeguidos.Buscar(handle);
    if (!nodo) {
        return false;
    }
    handlesSeguidos.QuitarNodo(nodo);
    return true;
}

bool CMundo::PrimerAviso(const void* clave) {
    if (avisosDados.Buscar(clave)) {
        return false;
    }
    (void)avisosDados.Anyadir(clave);
    return true;
}
