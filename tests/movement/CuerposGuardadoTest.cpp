// The bodies by kind: the factory's classes, the save of every class, and a siege machine's work
// that comes out the same with or without a renderer.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "movement/bodies/CuerpoCaballeriaPartha.h"
#include "movement/bodies/CuerpoCatapulta.h"
#include "movement/bodies/CuerpoInfanteriaLigera.h"
#include "movement/bodies/FabricaCuerpos.h"
#include "tests/movement/CuerposPrueba.h"

namespace {

using prueba::kTicksGesto;

// The bases of the bodies by kind, and the number of each one's class.
struct TBaseCuerpo {
    const char* base;
    int32_t tipo;
};
// The numbers have gaps: 12, 13, 23 and 24 have no row, so a number can't be worked out from the
// index. CUADRIGA, for example, is at index 11 and has number 14.
constexpr TBaseCuerpo kBases[] = {
    {"ARIETE", 1},          {"ARQUERO", 2},           {"BALLESTA_MOVIL", 3},
    {"CABALLERIA_ARQUERA", 4}, {"CABALLERIA_GERMANA", 5}, {"CABALLERIA_PARTHA", 6},
    {"CABALLERIA_PESADA", 7}, {"CARRO", 8},             {"CATAPULTA", 9},
    {"CAZADOR", 10},        {"CENTURION_A_PIE", 11},  {"CUADRIGA", 14},
    {"ESCALA", 15},         {"GLADIADOR", 16},        {"HALCON", 17},
    {"HONDERO", 18},        {"INFANTERIA_LIGERA", 19}, {"INFANTERIA_PESADA", 20},
    {"LOBO", 21},           {"EXPLORADOR", 22},       {"PIQUERO", 25},
    {"TORRE_ASALTO", 26},
};

// The turning shot's rider of a troop whose "DISPARO_PARTHO" is active.
class CCuerpoParthaConDisparo : public CCuerpoCaballeriaPartha {
protected:
    // The answer is fixed, so the test needs no troop set up for the shot. The save is later
    // loaded into the plain base class.
    bool DisparoParthoActivo() const override { return true; }
};

class CuerposGuardadoTest : public prueba::CuerposTest {};

TEST_F(CuerposGuardadoTest, EachBaseGetsItsClassAndTheFactoryMakesItByNumber) {
    for (const TBaseCuerpo& b : kBases) {
        SCOPED_TRACE(b.base);
        CUnidad* unidad = Soldado(b.base);
        EXPECT_EQ(unidad->DarCuerpo()->DarTipo(), b.tipo);
        EXPECT_EQ(unidad->DarCuerpo()->DarTipoCuerpo(), b.tipo);
        // The factory gives a raw pointer that the caller must free, hence the unique_ptr.
        std::unique_ptr<CCuerpoUnidad> nuevo(CrearCuerpoUnidad(b.tipo));
        ASSERT_NE(nuevo, nullptr);
        const CCuerpoUnidad& hecho = *nuevo;
        const CCuerpoUnidad& dado = *unidad->DarCuerpo();
        // Through references, typeid gives the class of the object itself. Comparing the pointers'
        // types would prove nothing, since both are pointers to CCuerpoUnidad.
        EXPECT_EQ(typeid(hecho), typeid(dado));
        // The factory only constructs the body; it counts as initialised after Init or a load.
        EXPECT_FALSE(nuevo->EstaInicializado());
    }
}

TEST_F(CuerposGuardadoTest, SaveLoadSaveOfEveryClassIsIdentical) {
    for (const TBaseCuerpo& b : kBases) {
        SCOPED_TRACE(b.base);
        CUnidad* unidad = Soldado(b.base);
        CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
        cuerpo->PonerReposo();
        cuerpo->Golpear();
        // A stroke is requested and three ticks go by, so that what is saved is a body at work and
        // not one fresh from Init.
        Pasos(cuerpo, 3);
        ASSERT_EQ(Pasar(cuerpo, unidad, true), 0);
        // The bytes are kept in memory because the second save below writes to the same path.
        const auto guardado = prueba::Leer(ruta);
        std::unique_ptr<CCuerpoUnidad> cargado(CrearCuerpoUnidad(b.tipo));
        ASSERT_EQ(Pasar(cargado.get(), unidad, false), 0);
        EXPECT_EQ(cargado->DarEstado(), cuerpo->DarEstado());
        EXPECT_EQ(cargado->DarEstadoPendiente(), cuerpo->DarEstadoPendiente());
        EXPECT_EQ(cargado->DarAnimacionActual(), cuerpo->DarAnimacionActual());
        // Comparing the bytes of a second save also covers saved fields that the three getters
        // above don't show.
        ASSERT_EQ(Pasar(cargado.get(), unidad, true), 0);
        EXPECT_EQ(prueba::Leer(ruta), guardado);
    }
}

TEST_F(CuerposGuardadoTest, TheTurningShotsSectorIsSaved) {
    CUnidad* unidad = Soldado("CABALLERIA_PARTHA");
    // The body made by the fixture is replaced before Init, so the unit works with the subclass
    // from then on.
    auto* cuerpo = new CCuerpoParthaConDisparo;
    unidad->PonerCuerpo(cuerpo);
    ASSERT_EQ(cuerpo->Init("todo", unidad, unidad->DarPosicion3D(), 0.0f, nullptr, false), 0);
    CUnidad* objetivo = Soldado("ARQUERO", 5.5f, 3.5f);
    // The target is set before the loading, because the loading picks the sector from where the
    // target stands.
    unidad->DarComportamiento()->PonerIdObjetivo(objetivo->DarHandle());
    cuerpo->Cargar();
    ASSERT_EQ(cuerpo->DarSector(), SECTOR_DCHA);
    ASSERT_EQ(Pasar(cuerpo, unidad, true), 0);
    const auto guardado = prueba::Leer(ruta);
    // The plain class is enough here: the sector must come from the file, as nothing is loaded or
    // aimed after reading it.
    CCuerpoCaballeriaPartha cargado;
    ASSERT_EQ(Pasar(&cargado, unidad, false), 0);
    EXPECT_EQ(cargado.DarSector(), SECTOR_DCHA);
    ASSERT_EQ(Pasar(&cargado, unidad, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), guardado);
    // Only the tail is cut off, so all that comes before it reads as in the full save and the
    // error must come from the missing bytes.
    const auto truncado = std::vector<uint8_t>(guardado.begin(), guardado.end() - 6);
    prueba::Escribir(ruta, truncado);
    CCuerpoCaballeriaPartha corto;
    EXPECT_NE(Pasar(&corto, unidad, false), 0) << "a short save is an error";
}

// What the catapult's work leaves behind.
struct TResultadoMaquina {
    // The generator's seed at the end. One draw more or less in either run would leave it
    // different.
    uint32_t semilla;
    int32_t dotacion;
    std::vector<uint32_t> flagsCuerpos;
    std::vector<uint32_t> flagsUnidades;
    std::vector<int32_t> estados;
    std::vector<int32_t> animaciones;
    // The defaulted comparison goes through every member, so a field added here is compared
    // without further changes.
    bool operator==(const TResultadoMaquina&) const = default;
};

TEST_F(CuerposGuardadoTest, ACatapultAndItsCrewWorkAlikeWithOrWithoutARenderer) {
    Tipo("CATAPULTA")->tipoEspecial = ESPECIAL_MAQUINA;
    // One run of the script. Seed, scene and troop are set anew before any body is made, so both
    // runs start alike and differ only in the scene.
    auto guion = [&](IEscenarioVisual* escenario) {
        PonerSemillaAleatorio(31337);
        mundo.PonerEscenarioVisual(escenario);
        NuevaTropa();
        std::vector<CCuerpoUnidad*> cuerpos{Soldado("CATAPULTA")->DarCuerpo()};
        for (int16_t posicion : {POSICION_CARGAR_MAQUINA, POSICION_CARGAR_MUNICION,
                                 POSICION_DISPARAR, POSICION_EMPUJAR}) {
            CUnidad* unidad = Soldado("INFANTERIA_LIGERA");
            // Each soldier takes a different post, so a given request suits some of the crew and
            // not others.
            unidad->PonerPosicionDotacion(posicion);
            unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_PUESTO_TIPADO);
            cuerpos.push_back(unidad->DarCuerpo());
        }
        // Each round: everybody is asked in turn to load, to load ammunition and to fire.
        void (CCuerpoUnidad::*const trabajos[])() = {&CCuerpoUnidad::CargarMaquina,
                                                     &CCuerpoUnidad::CargarMunicionMaquina,
                                                     &CCuerpoUnidad::DispararMaquina};
        for (int tick = 0; tick < 300; tick++) {
            // A round starts every 25 ticks and the job is the round's number modulo 3: load at 0,
            // ammunition at 25, fire at 50, load again at 75. That makes 12 rounds, four of each
            // job.
            if (tick % 25 == 0) {
                // The counter is set to the number of bodies, five, since each of them is asked
                // and answers for itself.
                tropa->PonerUnidadesConAccion(static_cast<int32_t>(cuerpos.size()));
                for (CCuerpoUnidad* cuerpo : cuerpos) {
                    (cuerpo->*trabajos[(tick / 25) % 3])();
                }
            }
            // Ticks 7, 47, 87 and so on interrupt the work with an idle and a stroke. They end in
            // 7, so they never fall on the start of a round.
            if (tick % 40 == 7) {
                for (CCuerpoUnidad* cuerpo : cuerpos) {
                    cuerpo->PonerReposo();
                    cuerpo->Golpear();
                }
            }
            for (CCuerpoUnidad* cuerpo : cuerpos) {
                cuerpo->Actualizar();
                // The interpolated update is called in both runs, since it is here that drawing
                // could disturb the seed or the flags.
                cuerpo->ActualizarInterpolado(0.5f, 0.5f);
            }
        }
        TResultadoMaquina r{DarSemillaAleatorio(), tropa->DarUnidadesConAccion(), {}, {}, {}, {}};
        for (CCuerpoUnidad* cuerpo : cuerpos) {
            r.flagsCuerpos.push_back(cuerpo->DarFlags());
            r.flagsUnidades.push_back(cuerpo->DarUnidad()->DarFlags());
            r.estados.push_back(cuerpo->DarEstado());
            r.animaciones.push_back(cuerpo->DarAnimacionActual());
        }
        // The scene is taken away after the results are read, so the next run doesn't start with
        // it.
        mundo.PonerEscenarioVisual(nullptr);
        return r;
    };
    const TResultadoMaquina sinDibujo = guion(nullptr);
    const TResultadoMaquina dibujado = guion(&registro);
    // Without this check the comparison could pass with nothing drawn in either run.
    EXPECT_FALSE(registro.objetos.empty());
    EXPECT_EQ(sinDibujo.semilla, dibujado.semilla);
    EXPECT_EQ(sinDibujo.dotacion, dibujado.dotacion);
    EXPECT_EQ(sinDibujo.flagsCuerpos, dibujado.flagsCuerpos);
    EXPECT_EQ(sinDibujo.flagsUnidades, dibujado.flagsUnidades);
    // The states and animations have no line of their own above; this comparison covers them. The
    // single checks are there to tell which part differs.
    EXPECT_TRUE(sinDibujo == dibujado);
}

}  // namespace
