#pragma once
// Fakes of the services presentation gives the world. Each records the calls the world makes in a
// shared journal of short words, so a test can read the order of a whole step; the visual scenery
// that does nothing else is the base of the map tests' scenery fakes.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "world/ICamara.h"
#include "world/ICampoViento.h"
#include "world/IConfiguracionJuego.h"
#include "world/IDispositivoRender.h"
#include "world/GeneradorParticulas.h"
#include "world/IEscenarioVisual.h"
#include "world/IGestorEfectos.h"
#include "world/IGestorSonidosJuego.h"
#include "world/IInterfazJuego.h"
#include "world/ILluvia.h"
#include "world/IModoJuego.h"
#include "world/IPraderaVisual.h"
#include "world/IReproductorCinematica.h"
#include "world/ITerrenoVisual.h"

using TDiario = std::vector<std::string>;

// A null journal drops the word, which lets a test that doesn't care about order use any of the
// fakes without setting one.
inline void Anotar(TDiario* diario, const std::string& texto) {
    if (diario) {
        diario->push_back(texto);
    }
}

// A visual meadow that notes the cells whose drawing state is put back.
class CPraderaVisualPrueba : public IPraderaVisual {
public:
    void PonerQuemado(int, int, float) override {}
    // The caller's structure is left as it was, so whatever the caller reads afterwards is what it
    // put there itself.
    void DarEstadoCelda(int, int, TEstadoCeldaPradera*) override {}
    void RestaurarEstadoCelda(int x, int z, const TEstadoCeldaPradera&) override {
        Anotar(diario, "restaurar " + std::to_string(x) + " " + std::to_string(z));
    }

    TDiario* diario = nullptr;
};

// An effect manager whose effects all live; it notes the effects it starts.
class CGestorEfectosPrueba : public IGestorEfectos {
public:
    // Ids come from the running count, so the first effect is 1 and the third is 3, and lanzados
    // is both the number of launches and the last id given.
    int32_t LanzarEfecto(int32_t tipo, const TVector3&, int32_t, int32_t) override {
        Anotar(diario, "lanzar efecto " + std::to_string(tipo));
        return ++lanzados;
    }
    // Any id counts as alive, even one that was never launched, so code that relaunches a vanished
    // effect stays quiet here.
    bool ExisteEfecto(int32_t) override { return true; }
    void IniciarFuegoPradera(int32_t, const float (&)[kParametrosFuegoPradera],
                             const float (&)[kParametrosFuegoPradera]) override {}
    void RegistrarEfecto(int32_t) override {}
    void PonerOpcionEfecto(int32_t, uint32_t) override {}
    void AnyadirPuntoEfecto(int32_t, TPuntoEfecto*) override {}
    void QuitarPuntoEfecto(int32_t, TPuntoEfecto*) override {}
    int TestEsfera(const TVector3&, float) override { return kEsferaDentro; }

    TDiario* diario = nullptr;
    int32_t lanzados = 0;
};

// A visual scenery without terrain, weather, wind or graphic objects that records its steps; its
// meadow services are whichever a test plugs in.
class CEscenarioVisualPrueba : public IEscenarioVisual {
public:
    // The arguments are kept and the word is written whatever the result, so a test that sets
    // resultadoInit to a failure can still check what was asked for.
    int Init(int duracionTick, uint32_t nuevasOpciones) override {
        Anotar(diario, "escenario.init");
        tick = duracionTick;
        opciones = nuevasOpciones;
        return resultadoInit;
    }
    void End() override { Anotar(diario, "escenario.end"); }
    // The name is stored before the result is chosen, so cargado tells which file was asked for
    // even when terrenoCargable is false and the call answers 1.
    int Cargar(const char* fichero) override {
        cargado = fichero;
        return terrenoCargable ? 0 : 1;
    }
    // A terrain plugged in by the test stays hidden until Cargar has received a non-empty name;
    // before that the world sees a scenery with no ground.
    ITerrenoVisual* DarTerreno() override { return cargado.empty() ? nullptr : terreno; }
    int CargarMapaNiebla(const char* fichero) override {
        niebla = fichero;
        return resultadoNiebla;
    }
    void Actualizar(int32_t valor) override { Anotar(diario, "escenario " + std::to_string(valor)); }
    void Render(IRenderContext*, bool mapaCompleto) override {
        Anotar(diario, mapaCompleto ? "escenario.render completo" : "escenario.render");
    }
    ILluvia* DarLluvia() override { return lluvia; }
    void ActualizarLluvia(const TVector3&, const TVector3&, float, float) override {
        Anotar(diario, "lluvia");
    }
    // Only declared here: the body creates a CVientoPrueba, which must be a complete type, so it
    // follows that class.
    ICampoViento* CrearCampoViento(int) override;
    // The colour is written as at least six hex digits, padded with zeros: id 5 and colour 0xFF
    // give "efecto 5 0000FF". The longest text is 7 characters, an 11 character id, a space and 8
    // digits, which with the terminator makes 28 of the 32 bytes.
    void PonerColorEfecto(int32_t id, uint32_t color) override {
        char texto[32];
        std::snprintf(texto, sizeof(texto), "efecto %d %06X", id, color);
        Anotar(diario, texto);
    }
    void LiberarEfecto(int32_t id) override { Anotar(diario, "liberar efecto " + std::to_string(id)); }
    // On success the id comes from this class's own counter, separate from the one in
    // CGestorEfectosPrueba, so both can give out the same number. On failure the id becomes -1 and
    // the counter stays put. The id pointer is written in both cases and must not be null.
    int LanzarGeneradorParticulas(const TGeneradorParticulas& generador, ICampoViento*,
                                  int32_t* idEfecto) override {
        Anotar(diario, "generador " + std::to_string(generador.tipo));
        *idEfecto = resultadoGenerador == 0 ? ++efectosLanzados : -1;
        return resultadoGenerador;
    }
    int CargarGraficosPraderas(const char* nombre) override {
        Anotar(diario, std::string("graficos praderas ") + nombre);
        modeloPraderas = nombre;
        return resultadoPraderas;
    }
    // Grass goes to its own list and not to the journal. Setting one cell twice leaves two entries
    // in call order, so the last one is the cell's final state.
    void PonerHierbaPradera(int x, int z, const THierbaPradera& hierba) override {
        hierbas.push_back({x, z, hierba});
    }
    IPraderaVisual* DarPraderaVisual() override { return praderaVisual; }
    IGestorEfectos* DarGestorEfectos() override { return efectos; }
    // Only the pointer is kept, so a test can compare it with the world's query object, or see
    // null once it has been withdrawn.
    void PonerConsultaAgua(const CConsultaAgua* prueba) override { consultaAgua = prueba; }
    int32_t CrearObjetoGrafico(const char*, const char*) override { return -1; }
    IObjetoGrafico* DarObjetoGrafico(int32_t) override { return nullptr; }
    void DestruirObjetoGrafico(int32_t) override {}

    struct THierbaEn {
        int x;
        int z;
        THierbaPradera hierba;
    };

    TDiario* diario = nullptr;
    // Zero means success in the result fields, so an untouched fake succeeds everywhere and a test
    // changes just the step it wants to fail.
    int resultadoInit = 0;
    int tick = 0;
    uint32_t opciones = 0;
    bool terrenoCargable = true;
    int resultadoGenerador = 0;
    int32_t efectosLanzados = 0;
    ITerrenoVisual* terreno = nullptr;
    ILluvia* lluvia = nullptr;
    std::string cargado;
    std::string niebla;
    int resultadoNiebla = 0;
    int resultadoPraderas = 0;
    std::string modeloPraderas;
    std::vector<THierbaEn> hierbas;
    IPraderaVisual* praderaVisual = nullptr;
    IGestorEfectos* efectos = nullptr;
    const CConsultaAgua* consultaAgua = nullptr;
};

class CVientoPrueba : public ICampoViento {
public:
    explicit CVientoPrueba(TDiario* nuevo) : diario(nuevo) {}
    void Actualizar() override { Anotar(diario, "viento"); }

    TDiario* diario = nullptr;
};

// Each call makes a new wind and the scenery keeps no pointer to it, so the caller has to delete
// it. The size argument is ignored.
inline ICampoViento* CEscenarioVisualPrueba::CrearCampoViento(int) {
    return new CVientoPrueba(diario);
}

// The camera stays where it was last told to look: DarPuntoSuelo gives back the point of the
// latest MirarPunto, and the movement calls change nothing.
class CCamaraPrueba : public ICamara {
public:
    void MirarPunto(const TVector2D& punto, bool, bool) override {
        mirado = punto;
        haMirado = true;
    }
    void PonerMapa(CMapaLogico* nuevo) override { mapa = nuevo; }
    void EngancharATropa(int32_t, int32_t) override {}
    void MoverAPunto(const TVector2D&, float) override {}
    void PararMovimiento() override {}
    TVector2D DarPuntoSuelo() const override { return mirado; }
    bool EstaEnModoJuego() const override { return true; }
    TVector3 DarPosicion() const override { return TVector3{}; }
    TVector3 DarDireccion() const override { return TVector3{}; }
    // The camera takes ownership of the route and deletes it with itself, so the caller must pass
    // an object made with new and not free it. The same holds for placements.
    void AnyadirRuta(TRutaCamara* ruta) override { rutas.emplace_back(ruta); }
    void AnyadirColocacion(TColocacionCamara* colocacion) override {
        colocaciones.emplace_back(colocacion);
    }

    TVector2D mirado;
    CMapaLogico* mapa = nullptr;
    std::vector<std::unique_ptr<TRutaCamara>> rutas;
    std::vector<std::unique_ptr<TColocacionCamara>> colocaciones;
    // Tells a camera that was never aimed from one aimed at the point mirado starts with.
    bool haMirado = false;
};

class CInterfazPrueba : public IInterfazJuego {
public:
    void AnyadirAviso(const TAvisoJuego& aviso) override { avisos.push_back(aviso); }
    // The two lists grow together, so entry i of both belongs to the same call; RegistrarEnte
    // keeps its three lists in step in the same way.
    void OlvidarUnidad(int32_t id, bool especial) override {
        olvidadas.push_back(id);
        especiales.push_back(especial);
    }
    void RegistrarEnte(int32_t id, int32_t tipo, int32_t flag) override {
        entesRegistrados.push_back(id);
        tiposRegistrados.push_back(tipo);
        flagsRegistrados.push_back(flag);
    }
    // A soldier's marker is the address of its entry in the list of registered soldiers' ids.
    void* RegistrarUnidad(int32_t id) override {
        unidadesRegistradas.push_back(id);
        return &unidadesRegistradas.back();
    }
    void OlvidarEnte(int32_t id, void* marcador) override {
        entesOlvidados.push_back(id);
        marcadores.push_back(marcador);
    }
    void RefrescarSeleccion() override { refrescos++; }
    // Deselecting leaves no trace, so the list is a history of selections and not the current
    // selection.
    void SeleccionarEnte(CEnte* ente, bool seleccionar) override {
        if (seleccionar) {
            seleccionados.push_back(ente);
        }
    }

    std::vector<int32_t> olvidadas;
    std::vector<bool> especiales;
    std::vector<int32_t> entesRegistrados;
    std::vector<int32_t> tiposRegistrados;
    std::vector<int32_t> flagsRegistrados;
    std::vector<int32_t> entesOlvidados;
    std::vector<void*> marcadores;
    // A deque because its push_back leaves the addresses of earlier entries valid. In a vector,
    // growth would move them and the markers already handed out would dangle.
    std::deque<int32_t> unidadesRegistradas;
    int refrescos = 0;
    std::vector<TAvisoJuego> avisos;
    std::vector<CEnte*> seleccionados;
};

// The camera and the interface are members, so the pointers handed out last exactly as long as
// this object, and a test can inspect both directly.
class CModoJuegoPrueba : public IModoJuego {
public:
    uint32_t DarFlagsDepuracion() const override { return depuracion; }
    ICamara* DarCamara() override { return &camara; }
    IInterfazJuego* DarInterfaz() override { return &interfaz; }
    void ReiniciarTemporizacion() override { Anotar(diario, "temporizacion"); }
    void DibujarPantallaCarga() override { ++pantallasCarga; }

    TDiario* diario = nullptr;
    uint32_t depuracion = 0;
    int pantallasCarga = 0;
    CCamaraPrueba camara;
    CInterfazPrueba interfaz;
};

class CConfiguracionPrueba : public IConfiguracionJuego {
public:
    uint32_t DarFlagsEngine() const override { return engine; }
    int32_t DarDificultad() const override { return dificultad; }

    uint32_t engine = 0;
    int32_t dificultad = 0;
};

class CDispositivoPrueba : public IDispositivoRender {
public:
    // Only bits inside the mask change: with flags 1010, mask 0011 and new value 0101 the result
    // is 1000 | 0001 = 1001. The journal gets the bare word, so the values have to be read from
    // flags.
    void PonerFlags(uint32_t mascara, uint32_t nuevos) override {
        flags = (flags & ~mascara) | (nuevos & mascara);
        Anotar(diario, "flags");
    }

    TDiario* diario = nullptr;
    uint32_t flags = 0;
};

// The three ways of playing share one counter, so no two sounds get the same handle and the first
// is 1. Only TocarNombre writes to the journal.
class CSonidosPrueba : public IGestorSonidosJuego {
public:
    THandleSonido TocarNombre(const char* nombre, float, uint8_t, uint8_t) override {
        Anotar(diario, std::string("tocar ") + nombre);
        return ++ultimo;
    }
    THandleSonido TocarCodigo(uint32_t, float) override { return ++ultimo; }
    THandleSonido TocarEnPosicion(const char*, float, float, float, uint8_t, uint8_t) override {
        return ++ultimo;
    }
    void PonerVolumen(THandleSonido, float) override {}
    void PonerPosicion(THandleSonido, float, float) override {}
    // Sounds never finish by themselves, so code that waits for an end sees them as still playing.
    bool HaTerminado(THandleSonido) const override { return false; }
    void Parar(THandleSonido) override {}
    void Pausar(THandleSonido) override {}
    void PonerPausa(bool pausa) override { Anotar(diario, pausa ? "pausa" : "sin pausa"); }
    void PararTodos() override { Anotar(diario, "parar todos"); }
    void Actualizar(uint32_t tiempo) override {
        Anotar(diario, "sonidos " + std::to_string(tiempo));
    }
    void IniciarSonidoAmbiente(const TSonidoAmbiente&) override { Anotar(diario, "ambiente"); }
    void DibujarEstadisticas(IRenderContext*) override { Anotar(diario, "estadisticas"); }

    TDiario* diario = nullptr;
    THandleSonido ultimo = 0;
};

class CLluviaPrueba : public ILluvia {
public:
    float DarIntensidad() const override { return intensidad; }
    int32_t DarTipo() const override { return 0; }
    bool TomarTrueno() override { return false; }

    float intensidad = 0.0f;
};

class CCinematicaPrueba : public IReproductorCinematica {
public:
    explicit CCinematicaPrueba(TDiario* nuevo, bool* nuevaDestruida = nullptr)
        : diario(nuevo), destruida(nuevaDestruida) {}
    // The flag lives outside the object, so a test can learn that the owner deleted the cinematic
    // without touching freed memory. The bool must outlive it.
    ~CCinematicaPrueba() override {
        if (destruida) {
            *destruida = true;
        }
    }
    void Actualizar() override { Anotar(diario, "cinematica"); }
    void ActualizarInterpolado(float, float) override { Anotar(diario, "cinematica.frame"); }
    void Render(IRenderContext*) override { Anotar(diario, "cinematica.render"); }

    TDiario* diario = nullptr;
    bool* destruida = nullptr;
};

// A visual terrain of cells with a revealed bit that records the cells it hides.
class CTerrenoVisualPrueba : public ITerrenoVisual {
public:
    // Every cell starts hidden. The sizes must not be negative, since their product is converted
    // to an unsigned size.
    CTerrenoVisualPrueba(int nuevasColumnas, int nuevasFilas)
        : columnas(nuevasColumnas), filas(nuevasFilas),
          reveladas(static_cast<size_t>(nuevasColumnas * nuevasFilas), false) {}
    int DarColumnas() const override { return columnas; }
    int DarFilas() const override { return filas; }
    // Cells are stored row by row, so with 4 columns cell (1, 2) is at 2 * 4 + 1 = 9. The index is
    // not checked, so x and z must lie inside the grid. Hiding is noted even when the cell was
    // already hidden; revealing is not noted.
    void PonerCeldaVisible(int x, int z, bool revelada) override {
        reveladas[static_cast<size_t>(z * columnas + x)] = revelada;
        if (!revelada) {
            Anotar(diario, "ocultar " + std::to_string(x) + " " + std::to_string(z));
        }
    }
    // The mark is only ever set here; a test that wants to see a second change has to clear it
    // first.
    void MarcarCambiado() override { cambiado = true; }
    bool Revelada(int x, int z) const { return reveladas[static_cast<size_t>(z * columnas + x)]; }
    int ContarReveladas() const {
        int n = 0;
        for (bool r : reveladas) {
            n += r ? 1 : 0;
        }
        return n;
    }

    TDiario* diario = nullptr;
    int columnas = 0;
    int filas = 0;
    std::vector<bool> reveladas;
    bool cambiado = false;
};
