/*
 * Supplies a fixture and recording doubles so that structure code can run without a renderer.
 * SetUp resets the definitions and the world, fills a 32 x 32 map with one ground word, then adds
 * the civilizations and their visibility maps; a test next registers definitions and after that
 * places structures that refer to them by name. A test that wants graphics hands the world a
 * CEscenarioEstructurasPrueba, which keeps the objects it makes so that their state can be checked
 * after the calls. The doubles store what they are told and compute next to nothing, so an
 * expectation on them checks the calling code. TearDown unloads the world first and frees the
 * definitions last.
 */
#pragma once
// What the structure tests share: a world with a logic map and two civilizations that see
// through their visibility maps, structure, visual and model definitions made on the fly, and a
// visual world whose structure models record what they are told.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefEstructura.h"
#include "defs/DefModelo.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "base/Texto.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "tests/movement/ModeloPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "troops/Civilizacion.h"
#include "world/IObjetoGraficoConMemoria.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace prueba {

// Cells per side, for the logic map and, doubled plus one, for the colour map. Coordinates run
// from 0 to 31, so a 2 x 2 block has to start at 30 or lower.
constexpr int kLadoMapaEstructuras = 32;
// The ground word under every cell of the test map.
constexpr uint32_t kPalabraSuelo = (ARENA << kBitTerreno) | FLAG_PLANO;

// A structure's drawn model: live and remembered state as it was told.
class CObjetoConMemoriaPrueba : public IObjetoGraficoConMemoria {
public:
    void PonerVisible(bool nuevo) override { visible = nuevo; }
    bool EstaVisible() const override { return visible; }
    // Counts calls, not changes: setting the same geometry twice adds 2, which lets a test catch a
    // needless repeat. The name must not be null, as it is assigned to a std::string.
    void PonerGeometria(const char* nombre) override {
        geometria = nombre;
        cambiosGeometria++;
    }
    void PonerAnimacion(int32_t indice, int32_t nuevoFrame, float nuevaVelocidad) override {
        animacion = indice;
        frame = nuevoFrame;
        velocidad = nuevaVelocidad;
    }
    // Knows two names, DESTRUIR as 0 and GOLPE as 1. Any other gives -1, which is also the value
    // animacion starts with, so -1 reads as no animation.
    int32_t DarIndiceAnimacion(const char* nombre) const override {
        return std::string(nombre) == "DESTRUIR" ? 0 : std::string(nombre) == "GOLPE" ? 1 : -1;
    }
    // Adds the time as it comes, without scaling by velocidad, wrapping or stopping at an end:
    // frame 10 advanced by 50 is 60.
    void AvanzarAnimacion(int32_t tiempo) override { frame += tiempo; }
    // Copies the geometry alone into the remembered state. Until the next call geometriaCopia
    // keeps the old name while geometria moves on, and that gap is what tests of remembered
    // structures can look at.
    void Sincronizar() override { geometriaCopia = geometria; }
    void PonerTipoSombra(int32_t tipo) override { tipoSombra = tipo; }

    bool visible = false;
    std::string geometria;
    std::string geometriaCopia;
    int cambiosGeometria = 0;
    int32_t animacion = -1;
    int32_t frame = 0;
    float velocidad = 1.0f;
    // The engine's graphic objects start with the blob shadow 0.
    int32_t tipoSombra = 0;
};

// A terrain colour map of 2 texels per cell plus one, all of one colour.
class CTerrenoColorPrueba : public CTerrenoVisualPrueba {
public:
    // The vector holds 65 * 65 = 4225 texels, one row after another, all starting at kColorSuelo,
    // so a texel with another value was written through PonerColor.
    CTerrenoColorPrueba()
        : CTerrenoVisualPrueba(kLadoMapaEstructuras, kLadoMapaEstructuras),
          colores(kAncho * kAncho, kColorSuelo) {}
    int DarAnchoColor() const override { return kAncho; }
    int DarAltoColor() const override { return kAncho; }
    uint32_t DarColor(int columna, int fila) const override {
        // Row by row: column 3 of row 2 is 2 * 65 + 3 = 133. Nothing checks the range, so both
        // coordinates must lie in 0 to 64. PonerColor uses the same formula and the two must stay
        // in step.
        return colores[static_cast<size_t>(fila * kAncho + columna)];
    }
    void PonerColor(int columna, int fila, uint32_t color) override {
        colores[static_cast<size_t>(fila * kAncho + columna)] = color;
    }

    static constexpr int kAncho = kLadoMapaEstructuras * 2 + 1;
    static constexpr uint32_t kColorSuelo = 0xFF808080;
    std::vector<uint32_t> colores;
};

// Effects by handle: the types started, the live ones, the points each holds, and how each was
// set up, registered, switched between modes and let go.
class CEfectosPrueba : public CGestorEfectosPrueba {
public:
    // One call of ConfigurarEfecto. The values are copied into a vector, so the record does not
    // depend on the caller's parameters once the call is over.
    struct TConfiguracion {
        int32_t id;
        int bloque;
        std::vector<float> valores;
    };
    // A number told to an effect, used by two lists: in liberaciones valor is the count of
    // updates, in modos it is the mode.
    struct TCambio {
        int32_t id;
        int32_t valor;
    };

    // The id is the list's length after the push, so the first effect gets 1 and 0 stays free to
    // mean no effect, as BuscarEfecto expects. The type of effect n is therefore tipos[n - 1].
    // Position and the remaining arguments are dropped.
    TManejadorEfecto LanzarEfectoPrioridad(int32_t tipo, const TVector3&, int32_t,
                                           int32_t) override {
        tipos.push_back(tipo);
        return {static_cast<int32_t>(tipos.size()), tipo};
    }
    bool BuscarEfecto(const TManejadorEfecto& efecto) override {
        return efecto.id != 0 && liberados.count(efecto.id) == 0;
    }
    // One set serves all effects, since the effect's number is dropped: adding a point twice keeps
    // one entry, and removing it once takes it out. The pointers are borrowed and never followed
    // here.
    void AnyadirPuntoEfecto(int32_t, TPuntoEfecto* punto) override { puntos.insert(punto); }
    void QuitarPuntoEfecto(int32_t, TPuntoEfecto* punto) override { puntos.erase(punto); }
    // The effect stops being found by BuscarEfecto at once, whatever number of updates was asked
    // for; that number is just recorded. A second release adds to liberaciones but leaves the set
    // as it was.
    void LiberarTrasActualizaciones(const TManejadorEfecto& efecto,
                                    int32_t actualizaciones) override {
        liberados.insert(efecto.id);
        liberaciones.push_back({efecto.id, actualizaciones});
    }
    void ConfigurarEfecto(const TManejadorEfecto& efecto, int bloque,
                          const TParametrosEfecto& parametros) override {
        configuraciones.push_back(
            {efecto.id, bloque,
             std::vector<float>(parametros.valores, parametros.valores + parametros.numero)});
    }
    void RegistrarManejador(const TManejadorEfecto& efecto) override {
        registrados.push_back(efecto.id);
    }
    void PonerModoEfecto(const TManejadorEfecto& efecto, int32_t modo) override {
        modos.push_back({efecto.id, modo});
    }
    // The last set-up of the effect's block; empty when it had none.
    std::vector<float> Configuracion(int32_t id, int bloque) const {
        std::vector<float> valores;
        for (const TConfiguracion& configuracion : configuraciones) {
            if (configuracion.id == id && configuracion.bloque == bloque) {
                // The search goes on after a match because the list is in call order: with set-ups
                // {1} and then {2} for the same id and block, the second overwrites the first and
                // {2} is returned.
                valores = configuracion.valores;
            }
        }
        return valores;
    }

    std::vector<int32_t> tipos;
    std::set<int32_t> liberados;
    std::set<TPuntoEfecto*> puntos;
    std::vector<TConfiguracion> configuraciones;
    std::vector<int32_t> registrados;
    std::vector<TCambio> liberaciones;
    std::vector<TCambio> modos;
};

// The scene given to the world. objetos, modelos and suaves grow together, so one id indexes all
// three, and the scene owns the objects until it is destroyed itself.
class CEscenarioEstructurasPrueba : public CEscenarioVisualPrueba {
public:
    int32_t CrearObjetoConMemoria(const char*, const char* modelo, bool suave) override {
        objetos.push_back(std::make_unique<CObjetoConMemoriaPrueba>());
        modelos.push_back(modelo);
        suaves.push_back(suave);
        return static_cast<int32_t>(objetos.size()) - 1;
    }
    // Ids start at 0, so -1 and ids not yet given out yield null. A released object is still
    // found, because releasing does not remove it.
    IObjetoGraficoConMemoria* BuscarObjetoConMemoria(int32_t id) override {
        return id >= 0 && id < static_cast<int32_t>(objetos.size()) ? objetos[id].get() : nullptr;
    }
    // Notes the id and keeps the object alive, so a test can still read its last state; a double
    // release would show as a repeated id.
    void LiberarObjetoConMemoria(int32_t id) override { liberados.push_back(id); }
    ITerrenoVisual* DarTerreno() override { return &colores; }
    // The cast holds because CrearObjetoConMemoria puts no other class in objetos. A null from the
    // search stays null.
    CObjetoConMemoriaPrueba* Objeto(int32_t id) {
        return static_cast<CObjetoConMemoriaPrueba*>(BuscarObjetoConMemoria(id));
    }

    CTerrenoColorPrueba colores;
    std::vector<std::unique_ptr<CObjetoConMemoriaPrueba>> objetos;
    std::vector<std::string> modelos;
    std::vector<bool> suaves;
    std::vector<int32_t> liberados;
};

class EstructurasPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::SembrarPartida();
        // A fatal failure in SetUp makes gtest skip the test body while TearDown still runs, so
        // TearDown has to cope with a world that was only partly set up.
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLadoMapaEstructuras, kLadoMapaEstructuras), 0);
        for (int z = 0; z < kLadoMapaEstructuras; z++) {
            for (int x = 0; x < kLadoMapaEstructuras; x++) {
                // Both words of the cell get the same ground, so Palabra returns the same for
                // index 0 and 1 until a structure stamps something.
                mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{kPalabraSuelo, kPalabraSuelo}});
            }
        }
        // The order fixes the numbers used elsewhere: ROMA is player 0 and GALIA player 1, and Ver
        // takes the same numbers to pick a visibility map.
        for (int i = 0; i < 2; i++) {
            CCivilizacion* civilizacion = mundo.NuevaCivilizacion(i == 0 ? "ROMA" : "GALIA");
            ASSERT_NE(civilizacion, nullptr);
            civilizacion->PonerJugador(i);
            ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        }
        mundo.CrearMapasVisibilidad(true, 2);
    }
    // A scene that is a local variable of a test is already destroyed when this runs, so such a
    // test must detach it itself before it ends. The call here covers a scene that outlives the
    // test body.
    void TearDown() override {
        mundo.Descargar();
        mundo.PonerEscenarioVisual(nullptr);
        LiberarDefiniciones();
    }

    // A structure definition: a 2 x 2 square outline around its position, the cells under it
    // occupied and stamped with the word (terrain type 31 keeps the ground's type).
    TDefEstructura* Definicion(const char* nombre, int32_t vida, uint32_t flags = 0,
                               const char* representacion = "", const char* tipo = "ATACABLE") {
        // Puts the definition on the shared list, so it must be called before a structure of that
        // name is created. Checks use EXPECT because gtest's ASSERT macros return without a value
        // and do not compile in a function that returns one.
        auto* definicion = CrearDefinicion<TDefEstructura>();
        EXPECT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        CopiarTextoCortado(definicion->representacion, sizeof definicion->representacion,
                           representacion);
        definicion->tipo = InternarNombre(tipo);
        definicion->vida = vida;
        definicion->flags = flags;
        // The corners follow one another round the square, as offsets from the structure's
        // position: placed at (20, 20) with no turn, it spans 19 to 21 on both axes.
        for (TPuntoSuperficie p : {TPuntoSuperficie{-1, 0, -1}, TPuntoSuperficie{1, 0, -1},
                                   TPuntoSuperficie{1, 0, 1}, TPuntoSuperficie{-1, 0, 1}}) {
            EXPECT_EQ(definicion->puntosSuperficie.Insertar(p, -1), 0);
        }
        // Works on the points just inserted, so it has to come after the loop.
        definicion->CalcularSuperficie();
        EXPECT_EQ(definicion->casillas.Init(2, 2), 0);
        EXPECT_EQ(definicion->terrenos.Init(2, 2), 0);
        for (int i = 0; i < 2; i++) {
            for (int j = 0; j < 2; j++) {
                definicion->casillas[i][j] = true;
                definicion->terrenos[i][j] = (31u << kBitTerreno) | FLAG_NOPASABLE;
            }
        }
        DarListaDefEstructuras()->Anyadir(definicion);
        return definicion;
    }
    // A visual definition of the model of that name: its normal geometry "entera", the ruins
    // "ruinas", a collapse "derrumbe" when asked, damage stages and hit geometries by name.
    TDefVisual* Visual(const char* nombre, bool conDerrumbe,
                       std::initializer_list<const char*> etapas = {},
                       std::initializer_list<const char*> impactos = {}) {
        // normal, destruccion and impactos are lists and go through Anyadir, while roto and
        // destruido hold one geometry each and are filled by Poner. An empty etapas or impactos
        // leaves its list untouched, and without conDerrumbe destruido stays as created.
        auto* visual = CrearDefinicion<TDefVisual>();
        CopiarTextoCortado(visual->nombre, sizeof visual->nombre, nombre);
        Anyadir(&visual->normal, nombre, "entera");
        Poner(&visual->roto, nombre, "ruinas");
        if (conDerrumbe) {
            Poner(&visual->destruido, nombre, "derrumbe");
        }
        for (const char* etapa : etapas) Anyadir(&visual->destruccion, nombre, etapa);
        for (const char* impacto : impactos) Anyadir(&visual->impactos, nombre, impacto);
        DarListaDefVisuales()->Anyadir(visual);
        return visual;
    }
    // A placed structure of the definition at (x, z), on the map's list.
    CEstructura* Crear(const char* definicion, float x, float z, float angulo = 0.0f) {
        // The definition must already be registered under this name. Init runs before the map
        // takes the structure, and a positive result from the map means it was accepted.
        auto* estructura = new CEstructura;
        EXPECT_EQ(estructura->Init(CrearVector3(x, 0.0f, z), angulo, definicion, "torre", &mundo,
                                   true),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirEstructuraPropia(estructura), 0);
        return estructura;
    }
    // Whether civilization n's map shows the 2 x 2 cells from (x, z).
    void Ver(int civilizacion, int x, int z, bool visible) {
        // Ver(0, 9, 9, true) marks (9, 9), (9, 10), (10, 9) and (10, 10) for the first
        // civilization. Cells outside the block keep their value.
        for (int i = 0; i < 2; i++) {
            for (int j = 0; j < 2; j++) {
                mundo.DarMapaVisibilidad(civilizacion)->PonerCelda(x + i, z + j,
                                                                   visible ? 0x7F : 0);
            }
        }
    }
    uint32_t Palabra(int x, int z, int indice = 0) {
        return mundo.DarMapa().DarCasilla(x, z).palabra[indice];
    }

    CMundo mundo;

private:
    static void Poner(TGeometriaVisual* g, const char* objeto, const char* geometria) {
        CopiarTextoCortado(g->objeto, sizeof g->objeto, objeto);
        CopiarTextoCortado(g->geometria, sizeof g->geometria, geometria);
    }
    static void Anyadir(CVectorGeometrias* lista, const char* objeto, const char* geometria) {
        // Sets the list up just before its first element. Later calls find it non-empty and skip
        // this, so earlier geometries are kept.
        if (lista->DarNumElementos() == 0) {
            EXPECT_EQ(lista->Init(0, kPasoVectorDinamico), 0);
        }
        auto* g = CrearDefinicion<TGeometriaVisual>();
        Poner(g, objeto, geometria);
        EXPECT_EQ(lista->Insertar(g, -1), 0);
    }
};

}  // namespace prueba
