// The world block of a saved game. The world keeps out of it what it can read again: the scenario
// files are named and loaded anew, the script is compiled anew from its file, and the saved state
// is then laid over them. Every item runs only while no error is pending; the archive's marks are
// passed in any case, so that a writer and a reader stay in step around them.
#include <algorithm>
#include <new>
#include <vector>

#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RegistroRutas.h"
#include "base/Archivo.h"
#include "base/GestorMemoria.h"
#include "defs/DefTipoTerreno.h"
#include "map/MapaLogicoReducido.h"
#include "map/Obstaculo.h"
#include "movement/Proyectil.h"
#include "script/ScriptMision.h"
#include "troops/Civilizacion.h"
#include "troops/Critter.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IEscenarioVisual.h"
#include "world/IGestorSonidosJuego.h"
#include "world/ILluvia.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/MarcaBandada.h"
#include "world/Mundo.h"
#include "world/SonidoAmbiente.h"

namespace {

// The loading-screen steps the script's compile takes.
constexpr int32_t kPasosCargaScript = 10;
// A visibility map belongs to one civilization index, a bit of the visibility masks.
constexpr int32_t kMaxMapasVisibilidad = kMaxCivilizaciones;
// Bytes a record takes at least: a position of the ambient sound, a bird-startle spot.
constexpr int64_t kBytesPuntoSonido = 12;
constexpr int64_t kBytesMarcaBandada = 16;

// The scenario names in the order the block keeps them.
constexpr TFicheroEscenario kNombresGuardados[] = {
    ESCENARIO_VISUAL, ESCENARIO_LOGICO,   ESCENARIO_OBJETOS,   ESCENARIO_AGUA,
    ESCENARIO_OLAS,   ESCENARIO_NIEBLA,   ESCENARIO_MINIMAPA,  ESCENARIO_MINIMAPA_2,
    ESCENARIO_SCRIPT, ESCENARIO_DATOS_IA, ESCENARIO_ZONAS_ACC, ESCENARIO_MURALLAS,
    ESCENARIO_ESQUIVABLES,
};

}  // namespace

// Walks the block's items over one world in either direction, holding the block's error word.
class CSerializadorMundo {
public:
    CSerializadorMundo(CMundo* nuevoMundo, CArchivo* nuevoArchivo,
                       CContextoSerializacion* nuevoContexto)
        : m(*nuevoMundo), archivo(nuevoArchivo), contexto(nuevoContexto) {}

    int Ejecutar() {
        if (!archivo || !contexto) {
            return 1;
        }
        Hacer([this] { return SaltarBloqueArchivo(archivo); });
        if (resultado == 0 && Cargando()) {
            Preparar();
        }
        contexto->PonerMundo(&m);
        contexto->PonerEscenarioVisual(m.escenarioVisual);
        Cabecera();
        Escenario();
        Mapas();
        Habitantes();
        Ambiente();
        Hacer([this] { return m.SerializarScript(archivo, contexto); });
        Lluvia();
        ZonasCegadoras();
        if (Cargando() && m.modoJuego) {
            m.modoJuego->TerminarBarraPantallaCarga();
        }
        Hacer([this] { return SaltarBloqueArchivo(archivo); });
        return resultado;
    }

private:
    bool Cargando() const { return !archivo->Escribiendo(); }
    bool Escribiendo() const { return archivo->Escribiendo(); }

    // Runs a step while no error is pending; its non-zero result becomes the error.
    template <class F>
    void Hacer(F paso) {
        if (resultado == 0) {
            resultado = paso() != 0 ? 1 : 0;
        }
    }
    void Marca() {
        if (archivo->SerializarMarca() != 0 && resultado == 0) {
            resultado = 1;
        }
    }
    void Entero(int32_t* valor) { SerializarSiOk32(archivo, contexto, &resultado, valor); }
    void Byte(uint8_t* valor) {
        Hacer([this, valor] { return archivo->SerializarBytes(valor, 1, 1); });
    }
    // A presence byte; false when the object is absent or an error is pending.
    bool Presencia(bool presente) {
        Hacer([this, &presente] { return archivo->SerializarBool(&presente); });
        return resultado == 0 && presente;
    }
    // A count read is checked against the bytes left, each item taking at least that many.
    bool Cuenta(int32_t* cuenta, int64_t bytesPorElemento = 1) {
        Entero(cuenta);
        if (resultado == 0 && Cargando() && !CuentaLegible(archivo, *cuenta, bytesPorElemento)) {
            resultado = 1;
        }
        return resultado == 0;
    }
    void VectorIds(CVectorDinamico<int32_t>* ids) {
        int32_t cuenta = ids->DarNumElementos();
        if (!Cuenta(&cuenta, 4)) {
            return;
        }
        if (Cargando() && ids->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
            resultado = 1;
        }
        for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
            int32_t id = Escribiendo() ? (*ids)[i] : 0;
            Entero(&id);
            if (resultado == 0 && Cargando() && ids->Insertar(id, -1) != 0) {
                resultado = 1;
            }
        }
    }
    // Owned records in a list, each passed by pasar with no presence byte; loading appends each
    // before it loads, so that a failed one is freed with the world.
    template <class T, class F>
    void ListaRegistros(CLista<T*>* lista, int64_t bytesPorElemento, F pasar) {
        int32_t cuenta = lista->DarNumElementos();
        if (!Cuenta(&cuenta, bytesPorElemento)) {
            return;
        }
        if (Escribiendo()) {
            for (auto* nodo = lista->DarCabeza(); nodo && resultado == 0; nodo = nodo->siguiente) {
                pasar(nodo->elemento);
            }
            return;
        }
        for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
            T* registro = new (std::nothrow) T();
            if (!registro || !lista->Anyadir(registro)) {
                delete registro;
                resultado = 1;
                return;
            }
            pasar(registro);
        }
    }
    // The same for objects with their own save routine.
    template <class T>
    void ListaObjetos(CLista<T*>* lista) {
        ListaRegistros(lista, 1, [this](T* objeto) {
            Hacer([this, objeto] { return objeto->Serializar(archivo, contexto); });
        });
    }

    // --- preparation ---

    // A load starts on a world reset for a saved game, with its sounds held and the loading
    // screen up.
    void Preparar() {
        if (IGestorSonidosJuego* sonidos = DarServicioSonidosJuego()) {
            sonidos->PonerPausa(true);
        }
        m.cargado = 1;
        Hacer([this] { return m.Reiniciar(true); });
        if (m.modoJuego) {
            m.modoJuego->DibujarPantallaCarga();
        }
        m.marcaVisita = 1;
    }

    // --- items 1 to 13 ---

    void Cabecera() {
        Marca();
        int32_t total = PasosCarga();
        Entero(&total);
        if (resultado == 0 && Cargando() && m.modoJuego) {
            m.modoJuego->IniciarBarraPantallaCarga(total);
        }
        Marca();
        int32_t siguienteId = m.tablaEntes.DarSiguienteId();
        Entero(&siguienteId);
        if (resultado == 0 && Cargando()) {
            m.tablaEntes.PonerSiguienteId(siguienteId);
        }
        NombresEscenario();
        Hacer([this] {
            int error = 0;
            SerializarListaTextos(archivo, contexto, &error, &m.actitudesCPU);
            return error;
        });
        Entero(&m.ticks);
        SiguienteIdProyectil();
        Marca();
        Byte(&m.listo);
        Marca();
        Entero(&m.valorReservadoMision);
        BancoRutas();
    }

    // The projectile ids' counter, in the word after the tick count that the game left spare:
    // shots that came and went before the save leave no live id behind, yet a shot after the
    // load must take the id it takes in the game never saved, and never the id of an old shot
    // that a troop still names. Loaded projectiles raise the counter past their own ids.
    void SiguienteIdProyectil() {
        int32_t siguiente = m.indiceProyectiles.DarSiguienteId();
        Entero(&siguiente);
        if (resultado != 0 || Escribiendo()) {
            return;
        }
        if (siguiente < 0) {
            resultado = 1;
            return;
        }
        m.indiceProyectiles.PonerSiguienteId(siguiente);
    }

    // The visual world's loading steps, and the script's compile when there is one.
    int32_t PasosCarga() const {
        const int32_t pasos = m.escenarioVisual ? m.escenarioVisual->DarPasosCarga() : 0;
        return pasos + (m.EstadoScript() ? kPasosCargaScript : 0);
    }

    // Names read back must stay under the data root, as a mission's own do.
    void NombresEscenario() {
        for (TFicheroEscenario fichero : kNombresGuardados) {
            char* nombre = m.ficherosEscenario[fichero];
            Hacer([this] { return SaltarBloqueArchivo(archivo); });
            Hacer([this, nombre] {
                return Escribiendo() ? archivo->EscribirTexto(nombre)
                                     : archivo->SerializarTexto(nombre, kLongitudNombreEscenario);
            });
            Hacer([this] { return SaltarBloqueArchivo(archivo); });
            if (resultado == 0 && Cargando() && nombre[0] && !CMundo::EsNombreDeDatos(nombre)) {
                resultado = 1;
            }
        }
    }

    void BancoRutas() {
        if (!Presencia(m.registroRutas != nullptr)) {
            return;
        }
        if (Cargando()) {
            m.registroRutas = new (std::nothrow) CRegistroRutas;
            if (!m.registroRutas || m.registroRutas->Init(&m.alturasTerreno) != 0) {
                resultado = 1;
                return;
            }
        }
        Hacer([this] { return m.registroRutas->Serializar(archivo, contexto); });
    }

    // --- the scenario, the maps and what lives on them ---

    // A load reads the named scenario files again; the terrain then shows nothing until the
    // visibility maps say what each side sees.
    void Escenario() {
        if (resultado != 0 || Escribiendo()) {
            return;
        }
        Hacer([this] { return m.CargarFicherosEscenario(true); });
        if (resultado == 0 && m.escenarioVisual && m.escenarioVisual->DarTerreno()) {
            m.mapa.MarcarVisibilidadTerreno(false);
        }
    }

    void Mapas() {
        MapasVisibilidad();
        ListaObjetos(&m.critters);
        SerializarVectorObjetos(archivo, contexto, &resultado, &m.moribundos);
        if (resultado == 0 && Cargando()) {
            // Out of the table while they fall, as in the world that saved them, so no id lookup
            // finds a dying soldier the unsaved world would not.
            for (int i = 0; i < m.moribundos.DarNumElementos(); i++) {
                m.moribundos[i]->SalirDeTabla();
            }
        }
        Hacer([this] { return m.SerializarPraderas(archivo, contexto); });
        // The meadows now stand on the map as they did when the mission was read.
        if (Cargando()) {
            Hacer([this] { return m.CompletarMapa(true); });
        }
        VectorIds(&m.idsEstructuras);
        Hacer([this] { return m.mapa.Serializar(archivo, contexto); });
        if (Cargando()) {
            Hacer([this] { return m.planificadorGrupos.Init(&m.mapa, &m); });
        }
        Hacer([this] { return m.SerializarMapaReducido(archivo, contexto); });
        if (Presencia(true)) {
            Hacer([this] { return m.gestorCaminos.Serializar(archivo, contexto); });
        }
        contexto->PonerContenedor(&m.mapa);
        // The world keeps no connectivity map: a saved one is no world of this game.
        if (Presencia(false)) {
            resultado = 1;
        }
        DatosIA();
        if (Presencia(true)) {
            if (Cargando()) {
                m.listaZonas.Init();
            }
            Hacer([this] { return m.listaZonas.Serializar(archivo, contexto); });
        }
        contexto->PonerContenedor(&m.listaZonas);
        contexto->PonerDatosIA(m.datosIA);
    }

    void MapasVisibilidad() {
        SerializarVectorObjetos(archivo, contexto, &resultado, &m.mapasVisibilidad);
        if (resultado != 0 || Escribiendo()) {
            return;
        }
        const int numero = m.mapasVisibilidad.DarNumElementos();
        bool valido = numero <= kMaxMapasVisibilidad;
        for (int i = 0; i < numero && valido; i++) {
            const int32_t indice = m.mapasVisibilidad[i]->DarIndiceCivilizacion();
            valido = indice >= 0 && indice < kMaxMapasVisibilidad;
        }
        resultado = valido ? 0 : 1;
    }

    void DatosIA() {
        if (!Presencia(m.datosIA != nullptr)) {
            return;
        }
        if (Cargando()) {
            auto* datos = new (std::nothrow) CDatosIAMision;
            if (!datos) {
                resultado = 1;
                return;
            }
            m.PonerDatosIA(datos);
        }
        Hacer([this] { return m.datosIA->Serializar(archivo, contexto); });
    }

    void Habitantes() {
        Civilizaciones();
        Proyectiles(&m.proyectilesVolando, false);
        Proyectiles(&m.proyectilesReposo, true);
        auto* config = const_cast<TDefTipoTerreno*>(m.configTerreno);
        SerializarRefDefTipoTerreno(archivo, contexto, &resultado, &config);
        m.configTerreno = config;
        VectorIds(&m.unidadesMuertas);
    }

    void Civilizaciones() {
        SerializarVectorObjetos(archivo, contexto, &resultado, &m.civilizaciones);
        if (resultado != 0 || Escribiendo()) {
            return;
        }
        const int numero = m.civilizaciones.DarNumElementos();
        if (numero > kMaxCivilizaciones) {
            resultado = 1;
            return;
        }
        for (int i = 0; i < numero; i++) {
            CCivilizacion* civilizacion = m.civilizaciones[i];
            if (CMapaVisibilidad* suyo = m.DarMapaVisibilidad(i)) {
                suyo->PonerDuenyo(civilizacion);
            }
            // A name another civilization holds already keeps finding that one.
            (void)m.objetosConNombre.Insertar(civilizacion->DarNombre(), civilizacion);
        }
        // Lit zones count their cells again into the maps, which the save keeps without them.
        for (int i = 0; i < numero; i++) {
            m.civilizaciones[i]->RehacerVision(true, false, true);
        }
    }

    // A resting projectile may also be flying: its id is then in both lists. Each list writes
    // the records of the ids the table holds; on load the second record of a projectile is read
    // into a copy that is dropped, and the id joins the list as the object already loaded.
    void Proyectiles(CLista<int32_t>* lista, bool segundaLista) {
        int32_t cuenta = 0;
        for (auto* nodo = lista->DarCabeza(); Escribiendo() && nodo; nodo = nodo->siguiente) {
            cuenta += m.indiceProyectiles.Buscar(nodo->elemento) ? 1 : 0;
        }
        if (!Cuenta(&cuenta)) {
            return;
        }
        if (Escribiendo()) {
            for (auto* nodo = lista->DarCabeza(); nodo && resultado == 0; nodo = nodo->siguiente) {
                if (CProyectil* proyectil = m.indiceProyectiles.Buscar(nodo->elemento)) {
                    Hacer([this, proyectil] { return proyectil->Serializar(archivo, contexto); });
                }
            }
            return;
        }
        // The projectiles loaded so far stand aside, so that a copy can take its id in the table.
        std::vector<CProyectil*> cargados;
        if (segundaLista) {
            for (auto* nodo = m.indiceProyectiles.DarElementos().DarCabeza(); nodo;
                 nodo = nodo->siguiente) {
                cargados.push_back(nodo->elemento);
            }
            for (CProyectil* proyectil : cargados) {
                m.indiceProyectiles.Quitar(proyectil->DarId());
            }
        }
        lista->Init();
        for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
            CargarProyectil(lista, cargados);
        }
        for (CProyectil* proyectil : cargados) {
            if (m.indiceProyectiles.Insertar(proyectil->DarId(), proyectil) != 0) {
                DestruirProyectil(proyectil);
                resultado = 1;
            }
        }
    }

    void CargarProyectil(CLista<int32_t>* lista, const std::vector<CProyectil*>& cargados) {
        auto* proyectil = new (std::nothrow) CProyectil;
        if (!proyectil) {
            resultado = 1;
            return;
        }
        Hacer([this, proyectil] { return proyectil->Serializar(archivo, contexto); });
        const int32_t id = proyectil->DarId();
        const bool copia =
            std::any_of(cargados.begin(), cargados.end(),
                        [id](const CProyectil* otro) { return otro->DarId() == id; });
        // A projectile the table holds goes with the world; a copy, or one the table refused,
        // goes now.
        if (copia || m.indiceProyectiles.Buscar(id) != proyectil) {
            if (m.indiceProyectiles.Buscar(id) == proyectil) {
                m.indiceProyectiles.Quitar(id);
            }
            DestruirProyectil(proyectil);
        }
        if (resultado == 0 && !lista->Anyadir(id)) {
            resultado = 1;
        }
    }

    // --- sounds, obstacles, effects and spots ---

    void Ambiente() {
        SonidosAmbiente();
        Obstaculos();
        Generadores();
        if (resultado == 0 && Cargando()) {
            m.IniciarSonidosAmbiente();
        }
        Hacer([this] { return m.emisor.Serializar(archivo, contexto); });
        MarcasBandada();
    }

    void SonidosAmbiente() {
        ListaRegistros(&m.sonidosAmbiente, 1,
                       [this](TSonidoAmbiente* sonido) { SonidoAmbiente(sonido); });
    }

    void SonidoAmbiente(TSonidoAmbiente* sonido) {
        Hacer([this] { return SaltarBloqueArchivo(archivo); });
        Hacer([this, sonido] {
            return archivo->SerializarTexto(sonido->nombre, kLongitudNombreSonidoAmbiente);
        });
        Hacer([this] { return SaltarBloqueArchivo(archivo); });
        int32_t numPuntos = sonido->numPuntos;
        if (!Cuenta(&numPuntos, kBytesPuntoSonido)) {
            return;
        }
        if (Cargando() && numPuntos > 0) {
            sonido->puntos = static_cast<TVector3*>(Reservar(sizeof(TVector3) * numPuntos));
            if (!sonido->puntos) {
                resultado = 1;
                return;
            }
            sonido->numPuntos = numPuntos;
        }
        for (int32_t i = 0; i < numPuntos && resultado == 0; i++) {
            TVector3& punto = sonido->puntos[i];
            Hacer([this, &punto] {
                return SerializarPunto(archivo, &punto);
            });
        }
        Hacer([this, sonido] { return archivo->SerializarFloat(&sonido->volumen); });
    }

    // The list comes back in its saved order, whatever order filled the table; obstacles that
    // joined it while their owners loaded take their saved places too.
    void Obstaculos() {
        int32_t cuenta = m.obstaculos.DarNumElementos();
        if (!Cuenta(&cuenta, 4)) {
            return;
        }
        if (Escribiendo()) {
            for (auto* nodo = m.obstaculos.DarCabeza(); nodo && resultado == 0;
                 nodo = nodo->siguiente) {
                int32_t id = nodo->elemento ? nodo->elemento->id : -1;
                resultado = nodo->elemento ? 0 : 1;
                Entero(&id);
            }
            return;
        }
        m.obstaculos.Init();
        for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
            int32_t id = -1;
            Entero(&id);
            CObstaculo* obstaculo = resultado == 0 ? m.tablaObstaculos.Buscar(id) : nullptr;
            if (!obstaculo || !m.obstaculos.Anyadir(obstaculo)) {
                resultado = 1;
            }
        }
    }

    void Generadores() {
        int32_t cuenta = m.generadores.DarNumElementos();
        if (!Cuenta(&cuenta)) {
            return;
        }
        if (Cargando() && m.generadores.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
            resultado = 1;
        }
        for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
            TGeneradorParticulas generador = Escribiendo() ? m.generadores[i]
                                                           : TGeneradorParticulas{};
            Generador(&generador);
            if (resultado == 0 && Cargando()) {
                LanzarGenerador(&generador);
            }
        }
    }

    void Generador(TGeneradorParticulas* generador) {
        Hacer([this] { return SaltarBloqueArchivo(archivo); });
        Hacer([this, generador] {
            return SerializarPunto(archivo, &generador->posicion) ||
                   archivo->SerializarFloat(&generador->escala);
        });
        Entero(&generador->tipo);
        Entero(&generador->valor);
        Byte(&generador->flag);
        Hacer([this] { return SaltarBloqueArchivo(archivo); });
        if (resultado == 0 && generador->tipo != GENERADOR_HUMO_CHIMENEA &&
            generador->tipo != GENERADOR_FUEGO) {
            resultado = 1;
        }
    }

    // Its effect starts again as the mission load starts it. One that cannot start plays nothing
    // until the mission is loaded anew, and is kept all the same.
    void LanzarGenerador(TGeneradorParticulas* generador) {
        generador->idEfecto = -1;
        if (m.escenarioVisual &&
            m.escenarioVisual->LanzarGeneradorParticulas(*generador, m.viento,
                                                         &generador->idEfecto) != 0) {
            generador->idEfecto = -1;
        }
        if (m.generadores.Insertar(*generador, -1) != 0) {
            if (m.escenarioVisual) {
                m.escenarioVisual->LiberarEfecto(generador->idEfecto);
            }
            resultado = 1;
        }
    }

    void MarcasBandada() {
        ListaRegistros(&m.marcasBandada, kBytesMarcaBandada,
                       [this](TMarcaBandada* marca) { MarcaBandada(marca); });
    }

    void MarcaBandada(TMarcaBandada* marca) {
        Entero(&marca->valor);
        Hacer([this, marca] {
            return SerializarFinito(archivo, &marca->x) || SerializarFinito(archivo, &marca->z);
        });
        Entero(&marca->cuenta);
    }

    // --- weather and blinding zones ---

    // Without a weather object nothing is applied; a state the weather refuses fails the load.
    void Lluvia() {
        if (resultado == 0 && Cargando() && m.modoJuego && m.EstadoScript()) {
            m.modoJuego->SumarProgresoPantallaCarga(kPasosCargaScript);
        }
        Marca();
        int estado = m.estadoLluvia;
        Hacer([this, &estado] { return archivo->SerializarByteEntero(&estado); });
        m.estadoLluvia = estado;
        ILluvia* lluvia = m.escenarioVisual ? m.escenarioVisual->DarLluvia() : nullptr;
        if (Presencia(lluvia != nullptr)) {
            EstadoLluvia();
        }
        Marca();
    }

    void EstadoLluvia() {
        uint8_t estado[kTamEstadoLluvia] = {};
        if (Escribiendo()) {
            m.escenarioVisual->DarLluvia()->DarEstado(estado);
            PasarEstadoLluvia(estado);
            return;
        }
        if (m.estadoLluvia != 0) {
            m.AplicarLluvia();
        }
        m.CrearLluvia();
        PasarEstadoLluvia(estado);
        ILluvia* lluvia = m.escenarioVisual ? m.escenarioVisual->DarLluvia() : nullptr;
        if (resultado == 0 && lluvia) {
            // Bit 0 of the first word tells the weather that its state comes from a save.
            estado[0] |= 1;
            if (!lluvia->PonerEstado(estado)) {
                resultado = 1;
            }
        }
    }

    void PasarEstadoLluvia(uint8_t (&estado)[kTamEstadoLluvia]) {
        Hacer([this, &estado] { return archivo->SerializarBytes(estado, 1, kTamEstadoLluvia); });
    }

    void ZonasCegadoras() {
        auto& zonas = m.zonasCegadoras;
        int32_t cuenta = zonas.DarNumElementos();
        if (!Cuenta(&cuenta)) {
            return;
        }
        if (Cargando() && zonas.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
            resultado = 1;
        }
        for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
            TZonaVision* zona = Escribiendo() ? zonas[i] : nullptr;
            if (!Presencia(zona != nullptr)) {
                continue;
            }
            if (Cargando()) {
                zona = new (std::nothrow) TZonaVision();
                if (!zona || zonas.Insertar(zona, -1) != 0) {
                    delete zona;
                    resultado = 1;
                    return;
                }
            }
            Hacer([this] { return SaltarBloqueArchivo(archivo); });
            Hacer([this, zona] { return zona->Serializar(archivo, contexto); });
            Hacer([this] { return SaltarBloqueArchivo(archivo); });
        }
    }

    CMundo& m;
    CArchivo* archivo;
    CContextoSerializacion* contexto;
    int resultado = 0;
};

int CMundo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    CSerializadorMundo serializador(this, archivo, contexto);
    return serializador.Ejecutar();
}
