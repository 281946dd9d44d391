// The troops' voices and the announcer's cues: ids built from the people and troop type, played
// only for the local player's troops, and the fixed cues by their tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "interface/VocesUnidades.h"
#include "orders/Diplomacia.h"
#include "tests/movement/presentation/SonidosPrueba.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "troops/Civilizacion.h"

namespace {

using TNombres = std::vector<std::string>;

// Two sides, each with its own race: the local player's is Egyptian and the other is Roman. Troop
// types carry a race name of their own, so a test can tell whether an id came from the type or
// from the civilization.
class VocesUnidadesTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        romanos = CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
        // The sound flag of a race gives the people's letter of the id: R here, E for the
        // Egyptians below.
        romanos->flags = FLAG_SONIDO_ROMANO;
        egipcios = CDefinicionesTropaPrueba::Raza("Egipcios", nullptr);
        egipcios->flags = FLAG_SONIDO_EGIPCIO;
        // Order matters here: diplomacy starts before Bando adds players to it, the alliances
        // start once both players are in, and the local player is looked up from a civilization
        // that already has one.
        IniciarDiplomacia();
        propia = Bando("propia", egipcios);
        aliada = Bando("aliada", romanos);
        ASSERT_EQ(IniciarAlianzas(), 0);
        PonerJugadorLocal(DarJugadorDeCivilizacion(propia));
        voces.Init(7);
    }
    void TearDown() override {
        voces.End();
        // The troops let go of their civilizations before diplomacy ends and the base fixture
        // takes down what it set up.
        for (CTropa* tropa : tropas) tropa->PonerCivilizacion(nullptr);
        TerminarDiplomacia();
        FormacionTropaPrueba::TearDown();
    }
    CCivilizacion* Bando(const char* nombre, TDefRaza* raza) {
        CCivilizacion* civilizacion = mundo.NuevaCivilizacion(nombre);
        EXPECT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        civilizacion->PonerRaza(raza);
        AnyadirJugadorDeCivilizacion(civilizacion);
        return civilizacion;
    }
    // A troop of the side whose type has that base, race and flags.
    CTropa* TropaDe(CCivilizacion* bando, const char* base, const char* raza, uint32_t flags) {
        // Base, race and flags all go into the type's name, so different cases never share a
        // definition and a repeated one is found again. For example, ARQUERO, Romanos and 0x2000
        // give T_ARQUERO_Romanos8192.
        const std::string tipo = std::string("T_") + base + "_" + raza + std::to_string(flags);
        TDefUnidad* definicion = BuscarDefUnidad(tipo.c_str());
        if (!definicion) {
            definicion = CDefinicionesTropaPrueba::Unidad(tipo.c_str(), base, -1, "CUADRO");
            std::snprintf(definicion->raza, sizeof(definicion->raza), "%s", raza);
            definicion->flags = flags;
        }
        CTropa* tropa = TropaDeTipo(tipo.c_str(), 2, &filas, 3.0f, 4.0f);
        tropa->PonerCivilizacion(bando);
        return tropa;
    }

    prueba::CSonidosPrueba sonidos;
    CVocesUnidades voces;
    TDefRaza* romanos = nullptr;
    TDefRaza* egipcios = nullptr;
    CCivilizacion* propia = nullptr;
    CCivilizacion* aliada = nullptr;
};

// The second letter is the people and the third comes from the type's base: CUADRIGA of the
// Egyptians gives E and D, so IEDS. A race that is not defined leaves its x in place, as in IxAS.
TEST_F(VocesUnidadesTest, TheIdTakesThePeopleOfTheRaceAndTheLetterOfTheBase) {
    struct Caso {
        const char* base;
        const char* raza;
        uint32_t flags;
        const char* id;
    };
    const Caso casos[] = {
        {"INFANTERIA_PESADA", "Romanos", 0, "IRPS"},
        {"CENTURION_A_PIE", "Romanos", 0, "IRZS"},
        {"MENSAJERO", "Egipcios", 0, "IEES"},
        {"CUADRIGA", "Egipcios", 0, "IEDS"},
        {"HONDERO", "Romanos", 0, "IRLS"},
        {"INFANTERIA_LIGERA", "Romanos", 0, "IRLS"},
        {"ARQUERO", "Desconocidos", 0, "IxAS"},
        // The civilization's race (the Egyptians) instead of the type's.
        {"ARQUERO", "Romanos", 0x2000, "IEAS"},
    };
    for (const Caso& caso : casos) {
        const CTropa* tropa = TropaDe(propia, caso.base, caso.raza, caso.flags);
        EXPECT_EQ(CVocesUnidades::ConstruirId(CVocesUnidades::kPlantillaSeleccion, tropa), caso.id)
            << caso.base << " " << caso.raza;
    }
    // Without a troop there is nothing to fill in, and the template comes back unchanged.
    EXPECT_EQ(CVocesUnidades::ConstruirId("IxxM", nullptr), "IxxM");
}

TEST_F(VocesUnidadesTest, OnlyTheLocalPlayersTroopsSpeakAtTheirPoint) {
    // The side is Egyptian but the type is Roman. The civilization decides whether the troop
    // speaks, and the type's race decides the R in its ids.
    const CTropa* nuestra = TropaDe(propia, "INFANTERIA_PESADA", "Romanos", 0);
    const CTropa* deAliado = TropaDe(aliada, "INFANTERIA_PESADA", "Romanos", 0);
    const TVector2D punto = CrearVector2D(3.0f, 4.0f);
    // The last argument picks between two cues: IRPM and IRPR for moving, IRPA and IRPT for
    // attacking.
    voces.VozMover(punto, nuestra, false);
    voces.VozMover(punto, nuestra, true);
    voces.VozAtacar(punto, nuestra, false);
    voces.VozAtacar(punto, nuestra, true);
    voces.VozOrden(punto, nuestra);
    voces.VozSeleccion(punto, nuestra);
    voces.VozMover(punto, deAliado, false);
    voces.VozSeleccion(punto, deAliado);
    // Takes no troop, so there is no owner to check and the cue plays.
    voces.VozNo(punto);
    EXPECT_EQ(sonidos.Nombres(),
              (TNombres{"IRPM", "IRPR", "IRPA", "IRPT", "IRPG", "IRPS", "IANO"}));
    for (const prueba::TToquePrueba& toque : sonidos.toques) {
        EXPECT_EQ(toque.x, 3.0f);
        EXPECT_EQ(toque.z, 4.0f);
        EXPECT_EQ(toque.volumen, 1.0f);
    }
    EXPECT_EQ(voces.DarValor(), 7);
}

// The test makes 16 calls and expects 11 names, in call order. A number outside its table must add
// no entry to the record, not even an empty one.
TEST_F(VocesUnidadesTest, FixedCuesPlayByTheirTablesAndOutOfRangeOnesPlayNothing) {
    voces.VozAviso(CrearVector2D(1.0f, 2.0f));
    for (int32_t tipo : {0, 1, 2, 3, 4, -1}) voces.VozChat(tipo);
    voces.VozMostrarInterfaz();
    voces.VozOcultarInterfaz();
    for (int32_t voz : {0, 6, 17, 26, 27, 255, -1}) voces.TocarVoz(voz);
    EXPECT_EQ(sonidos.Nombres(), (TNombres{"IAAM", "IASG", "IASG", "IAAL", "IAEN", "IINM", "IINO",
                                           "IAMH", "IASE", "IAWT", "IACM"}));
}

}  // namespace
