// The troop's vision radius, its AI groups, the birds it flushes out of a forest, its set-aside
// soldiers, its familiar, where it may be sent, and the small operations over all its soldiers.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/DefHabilidad.h"
#include "defs/DefTipoTerreno.h"
#include "defs/Definiciones.h"
#include "world/NombresInternos.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "orders/Aleatorio.h"
#include "structures/Andamio.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "troops/Critter.h"
#include "troops/OrdenTropa.h"
#include "troops/PropiedadIA.h"
#include "world/MarcaBandada.h"

namespace {

// These tests build small troops with the fixture's Tropa(count, &filas, x, z), put them in one
// state at a time and check what the troop answers or leaves behind in the shared world, mundo.
// The soldier definition soldado and the formation filas are shared by the troops of a test, so a
// change to either reaches troops that already exist. GoogleTest builds a new fixture for each
// test, but cases looped inside one test share its world, so a later case sees what earlier ones
// left. PajarosTest adds a forest and bird settings on top of this fixture, while ObraCercanaTest
// starts again from the common base with structures to build.
class VariosTropaTest : public FormacionTropaPrueba {};

TEST_F(VariosTropaTest, AMirageSeesItsWidthRoundedUpAndOthersTheirTypesRadius) {
    soldado->radioVision = 7;
    CTropa* tropa = Tropa(2, &filas);
    EXPECT_EQ(tropa->DarRadioVision(), 7);
    // OR-ing keeps the troop's other flags, so the mirage flag is the only thing that changes
    // between the two checks.
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_ESPEJISMO);
    // The width is the first argument: 4.6 rounds up to 5, and the soldier type's radius of 7 no
    // longer counts.
    tropa->PonerFormacion(4.6f, 1.0f);
    EXPECT_EQ(tropa->DarRadioVision(), 5);
}

TEST_F(VariosTropaTest, AHighTroopSeesFartherByItsHeightAboveTheGroundRoundedUp) {
    soldado->radioVision = 7;
    ASSERT_EQ(mundo.DarAlturasTerreno().Init(20, 20), 0);
    // Only this cell is raised, so a troop at x 10.5, z 10.5 stands over ground at 1.5 while one
    // at x 12.5 is over ground at 0.
    mundo.DarAlturasTerreno().PonerAlturaCasilla(10, 10, 1.5f);
    struct Caso {
        std::string que;
        float x, y;
        int32_t radio;
    };
    // The bonus is the height above the ground under the troop, rounded up: 3.8 - 1.5 = 2.3 gives
    // 3 and a radius of 10, while an exact 2 adds just 2. Below the ground nothing is subtracted.
    // Off the 20 by 20 grid there is no ground to measure from, so even a height of 9 leaves the
    // plain 7.
    const Caso casos[] = {
        {"on the ground", 10.5f, 1.5f, 7},     {"2.3 above it", 10.5f, 3.8f, 10},
        {"exactly 2 above it", 10.5f, 3.5f, 9}, {"below it", 10.5f, 0.5f, 7},
        {"above the flat ground off the hill", 12.5f, 3.0f, 10},
        {"outside the map", -1.0f, 9.0f, 7},    {"past its edge", 20.5f, 9.0f, 7},
    };
    CTropa* tropa = Tropa(2, &filas);
    for (const Caso& caso : casos) {
        tropa->PonerPosicion3D(CrearVector3(caso.x, caso.y, 10.5f));
        EXPECT_EQ(tropa->DarRadioVisionConAltura(), caso.radio) << caso.que;
    }
}

TEST_F(VariosTropaTest, GroupNamesCompareExactlyAndPropertiesGoByType) {
    CTropa* tropa = Tropa(1, &filas);
    ASSERT_TRUE(tropa->PonerGrupo("Asalto"));
    ASSERT_TRUE(tropa->AnyadirPropiedadIA(CrearPropiedadIA("AI_MAX_MOVIMIENTO 30")));
    EXPECT_TRUE(tropa->PerteneceAGrupo("Asalto"));
    EXPECT_FALSE(tropa->PerteneceAGrupo("asalto"));
    EXPECT_TRUE(tropa->TienePropiedadIA(PROPIEDAD_AI_MAX_MOVIMIENTO));

    CTropa* copia = Tropa(1, &filas);
    copia->CopiarPropiedadesIA(tropa);
    EXPECT_TRUE(copia->PerteneceAGrupo("Asalto"));
    // The two are the group and the movement limit: a group is itself stored as an AI property,
    // which is why copying properties also copies membership.
    EXPECT_EQ(copia->DarPropiedadesIA().DarNumElementos(), 2);

    // Removal goes by type, so it takes the group away and must leave the movement limit in place.
    tropa->QuitarPropiedadesIA(PROPIEDAD_GRUPO);
    EXPECT_FALSE(tropa->PerteneceAGrupo("Asalto"));
    EXPECT_TRUE(tropa->TienePropiedadIA(PROPIEDAD_AI_MAX_MOVIMIENTO));
}

// A troop split off another files itself under the groups it copies, in the mission's AI data.
TEST_F(VariosTropaTest, ACopiedGroupPropertyFilesTheCopyInTheMissionsNamedGroup) {
    // The AI data has to be in the world before the copy below, because copying is the moment when
    // the group is filed.
    mundo.PonerDatosIA(new CDatosIAMision);
    CTropa* tropa = Tropa(1, &filas);
    ASSERT_TRUE(tropa->AnyadirPropiedadIA(CrearPropiedadIA("GRUPO Asalto")));
    ASSERT_TRUE(tropa->AnyadirPropiedadIA(CrearPropiedadIA("AI_MAX_MOVIMIENTO 30")));
    CTropa* copia = Tropa(1, &filas);
    copia->CopiarPropiedadesIA(tropa);
    const TGrupoTropas* grupo = mundo.DarDatosIA()->BuscarGrupo("Asalto");
    ASSERT_NE(grupo, nullptr);
    // One entry, not two: the source troop carries the same group, but adding the property
    // directly does not file it. Only the copy is listed, and by handle.
    ASSERT_EQ(grupo->tropas.DarNumElementos(), 1);
    EXPECT_EQ(grupo->tropas.DarCabeza()->elemento, copia->DarHandle());
    EXPECT_EQ(mundo.DarDatosIA()->DarRegistroGrupos().DarGrupos().DarNumElementos(), 1)
        << "only group properties make groups";
}

TEST_F(VariosTropaTest, SetAsideSoldiersRejoinAndTheLastResetsTheEffectCount) {
    CTropa* tropa = Tropa(3, &filas);
    CUnidad* a = tropa->DarUnidad(0);
    CUnidad* b = tropa->DarUnidad(1);
    EXPECT_TRUE(tropa->ApartarUnidad(a));
    EXPECT_FALSE(tropa->ApartarUnidad(a)) << "already set aside";
    EXPECT_TRUE(tropa->ApartarUnidad(b));
    // The count belongs to the troop, not to the soldier: it stays at 1 after the first soldier
    // rejoins and falls to 0 only when the last one does.
    tropa->ProlongarEfectoApartadas(a, nullptr, 10);
    EXPECT_EQ(tropa->DarContadorEfectos(), 1);
    EXPECT_TRUE(tropa->PuedeReincorporarse(tropa->DarUnidad(2))) << "never set aside";
    EXPECT_TRUE(tropa->PuedeReincorporarse(a)) << "its effects ran out";
    // The result is how many soldiers are still set aside: 1 while the second is out, then 0.
    EXPECT_EQ(tropa->ReincorporarUnidad(a), 1);
    EXPECT_EQ(tropa->DarContadorEfectos(), 1);
    EXPECT_EQ(tropa->ReincorporarUnidad(b), 0);
    EXPECT_EQ(tropa->DarContadorEfectos(), 0);
    EXPECT_FALSE(tropa->EstaApartada(b));
}

class PajarosTest : public VariosTropaTest {
protected:
    void SetUp() override {
        VariosTropaTest::SetUp();
        CDefinicionesTropaPrueba::Unidad("GORRION", "PAJARO", -1, "SUELTA");
        CDefinicionesTropaPrueba::Unidad("CUERVO", "PAJARO", -1, "SUELTA");
        for (int x = 0; x < 20; x++) {
            for (int z = 0; z < 20; z++) {
                TCasillaLogica casilla;
                // The terrain type is packed into the cell's first word, starting here from an
                // otherwise zero word.
                casilla.palabra[0] = PonerTipoTerreno(0, BOSQUE_CERRADO);
                mundo.DarMapa().PonerCasilla(z, x, casilla);
            }
        }
        // Equal minimum and maximum fix the flock at two birds, so the tests can check an exact
        // number.
        terreno.minPajaros = 2;
        terreno.maxPajaros = 2;
        terreno.periodoPajaros = 30;
        terreno.probabilidadPajaros = 1.1f;  // always
        // Where the birds appear is random, so a fixed seed makes each run repeat the same
        // positions.
        PonerSemillaAleatorio(7);
    }
    void TearDown() override {
        // The list holds bare pointers to names allocated in Pajaro, so each is released before
        // End drops the array that leads to them.
        for (int32_t i = 0; i < terreno.pajaros.DarNumElementos(); i++) {
            Liberar(terreno.pajaros[i]);
        }
        terreno.pajaros.End();
        VariosTropaTest::TearDown();
    }
    // Lists a bird name for the terrain. It must be a heap copy, since TearDown releases each
    // entry; the buffer holds up to 15 characters and the terminator, and a longer name would be
    // cut.
    void Pajaro(const char* nombre) {
        auto* copia = static_cast<char*>(Reservar(16));
        std::snprintf(copia, 16, "%s", nombre);
        ASSERT_EQ(terreno.pajaros.Insertar(copia, -1), 0);
    }
    // Makes a troop of two already advancing, because a troop that stands still flushes nothing.
    CTropa* Marchando(float x, float z) {
        CTropa* tropa = Tropa(2, &filas, x, z);
        tropa->DarMovimiento()->PonerEstado(MOVIMIENTO_AVANZANDO);
        return tropa;
    }
    TDefTipoTerreno terreno;
};

TEST_F(PajarosTest, AMarchingTroopFlushesSparrowsOncePerSpot) {
    Pajaro("CUERVO");
    CTropa* primera = Marchando(5.0f, 5.0f);
    primera->EspantarPajaros(&terreno);
    ASSERT_EQ(mundo.DarCritters().DarNumElementos(), 2);
    for (auto* nodo = mundo.DarCritters().DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The list holds only CUERVO, yet the birds that come out are of type GORRION.
        EXPECT_STREQ(nodo->elemento->DarDefUnidad()->tipo, "GORRION") << "one name listed";
        EXPECT_NEAR(nodo->elemento->DarPosicion2D().x, 5.0f, 1.5f);
        EXPECT_NEAR(nodo->elemento->DarPosicion3D().y, 1.0f, 1e-5f);
    }
    // A flush leaves one mark for the whole flock, not one per bird, and its count starts at the
    // terrain's periodoPajaros, 30.
    ASSERT_EQ(mundo.DarMarcasBandada().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarMarcasBandada().DarCabeza()->elemento->cuenta, 30);

    struct Caso {
        float x;
        int32_t bandadas;
    };
    // 14 from the last flush (196 squared) flushes nothing; 15 away does.
    const Caso casos[] = {{19.0f, 1}, {5.0f + 15.0f - 0.001f, 2}};
    for (const Caso& c : casos) {
        Marchando(5.0f, 5.0f)->PonerPosicion3D(CrearVector3(c.x, 0.0f, 5.0f));
        // Marchando's result was used up by the move above, so the troop is fetched again as the
        // latest one the fixture stored.
        CTropa* otra = tropas.back();
        otra->EspantarPajaros(&terreno);
        EXPECT_EQ(mundo.DarMarcasBandada().DarNumElementos(), c.bandadas) << c.x;
    }
}

// Each check breaks one condition and keeps the others met. No flush happens in between, so no
// earlier mark can be the reason for an empty result.
TEST_F(PajarosTest, NoBirdsWithoutForestMarchOrListedTypes) {
    CTropa* quieta = Tropa(2, &filas, 5.0f, 5.0f);
    Pajaro("CUERVO");
    quieta->EspantarPajaros(&terreno);
    EXPECT_EQ(mundo.DarCritters().DarNumElementos(), 0) << "standing still";
    CTropa* marchando = Marchando(5.0f, 5.0f);
    marchando->EspantarPajaros(nullptr);
    EXPECT_EQ(mundo.DarCritters().DarNumElementos(), 0) << "no bird settings";
    marchando->PonerPosicion3D(CrearVector3(-3.0f, 0.0f, 5.0f));
    marchando->EspantarPajaros(&terreno);
    EXPECT_EQ(mundo.DarCritters().DarNumElementos(), 0) << "off the map";
}

TEST_F(VariosTropaTest, TheFamiliarIsTheFirstReleasedOneAndItsTypeTheFirstCarried) {
    CDefinicionesTropaPrueba::Unidad("LOBO_SCOUT", "LOBO_SCOUT", -1, "SUELTA");
    CTropa* tropa = Tropa(3, &filas);
    CTropa* lobos = Tropa(1, &filas);
    EXPECT_EQ(tropa->DarFamiliar(), nullptr);
    EXPECT_EQ(tropa->DarTipoFamiliar(), nullptr);
    // A record with id -1 means the familiar is carried but not released. It is enough to give the
    // troop a familiar type, but DarFamiliar passes over it and goes on to the next soldier.
    ASSERT_TRUE(tropa->DarUnidad(1)->PonerRegistroFamiliar(-1, FAMILIAR_LOBO));
    ASSERT_TRUE(tropa->DarUnidad(2)->PonerRegistroFamiliar(lobos->DarUnidad(0)->DarHandle(),
                                                           FAMILIAR_LOBO));
    EXPECT_EQ(tropa->DarFamiliar(), lobos->DarUnidad(0)) << "the first whose familiar is out";
    ASSERT_NE(tropa->DarTipoFamiliar(), nullptr);
    EXPECT_STREQ(tropa->DarTipoFamiliar()->tipo, "LOBO_SCOUT");

    lobos->DarUnidad(0)->PonerIdAmo(tropa->DarUnidad(2)->DarHandle());
    // A troop answers with its master only through a single soldier, so the one-wolf troop gives
    // the id and the troop of three gives -1.
    EXPECT_EQ(lobos->DarIdAmo(), tropa->DarUnidad(2)->DarHandle());
    EXPECT_EQ(tropa->DarIdAmo(), -1) << "more than one soldier";
}

TEST_F(VariosTropaTest, TheFamiliarsValueIsItsSpeedPerRunningCostPaid) {
    struct Caso {
        int32_t mana;
        float coste;  // absolute running cost; 0 gives no measure
        float esperado;
    };
    CDefFormacion vuelo;
    vuelo.velocidad = 2.0f;
    TDefUnidad* lobo = CDefinicionesTropaPrueba::Unidad("LOBO_SCOUT", "LOBO_SCOUT", -1, "SUELTA");
    lobo->formacionEstandar = &vuelo;
    auto* soltar = CrearDefinicion<TDefHabilidad>();
    soltar->nombre = InternarNombre("SOLTAR_FAMILIAR_LOBO");
    // The running cost is read from this ability, so it must be registered and also listed among
    // the soldier's abilities before a value can be worked out.
    ASSERT_EQ(RegistrarDefHabilidad(soltar), 0);
    ASSERT_EQ(soldado->habilidades.Insertar(soltar->nombre, -1), 0);
    // The value is the speed times the whole number of running costs the mana pays: 700 / 200
    // gives 3, not 3.5, and 3 x 2.0 = 6. A cost of 0 yields 0 instead of a division, and 100 mana
    // cannot pay 200 even once.
    const Caso casos[] = {{700, 200.0f, 6.0f}, {700, 0.0f, 0.0f}, {100, 200.0f, 0.0f}};
    for (const Caso& c : casos) {
        soltar->gastoManaContinuoTropa.valor = c.coste;
        soltar->gastoManaContinuoTropa.absoluto = 1;
        CTropa* tropa = Tropa(1, &filas);
        ASSERT_TRUE(tropa->DarUnidad(0)->PonerRegistroFamiliar(-1, FAMILIAR_LOBO));
        tropa->PonerMana(c.mana);
        EXPECT_FLOAT_EQ(tropa->DarValorFamiliar(), c.esperado) << c.mana << " " << c.coste;
    }
}

TEST_F(VariosTropaTest, ACarryingTroopWithoutItsMachineCannotBeSentAnywhere) {
    filas.flags |= FLAG_MOVIBLE;
    CTropa* libre = Tropa(2, &filas);
    EXPECT_TRUE(libre->PuedeIrA(CrearVector2D(4, 4), 0, -1));
    soldado->flags |= FLAG_COGER_SOLTAR;
    CTropa* portadora = Tropa(2, &filas);
    EXPECT_FALSE(portadora->PuedeIrA(CrearVector2D(4, 4), 0, -1));
    // The first troop shares this soldier definition, so the carrying flag is cleared first;
    // otherwise the last refusal could come from it and not from the formation.
    soldado->flags &= ~FLAG_COGER_SOLTAR;
    filas.flags &= ~FLAG_MOVIBLE;
    EXPECT_FALSE(libre->PuedeIrA(CrearVector2D(4, 4), 0, -1)) << "a formation that cannot move";
}

TEST_F(VariosTropaTest, KillingTheSoldiersStrikesEveryLivingOneAndMarksTheTroop) {
    // At once every soldier dies; otherwise each takes a random blow of up to its maximum.
    for (const bool rapido : {true, false}) {
        PonerSemillaAleatorio(3);
        CTropa* tropa = Tropa(4, &filas);
        tropa->MatarUnidades(rapido);
        EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_CON_BAJAS, 0u) << rapido;
        int32_t muertas = 0;
        int32_t total = 0;
        for (int32_t i = 0; i < 4; i++) {
            muertas += tropa->DarUnidad(i)->DarVida() <= 0 ? 1 : 0;
            total += tropa->DarUnidad(i)->DarVida();
        }
        // In the quick run this demands four dead. In the other it ties the two tallies together:
        // all four are dead exactly when no life is left.
        EXPECT_EQ(muertas == 4, rapido || total == 0) << rapido;
        // Four soldiers start with 10 life each, so anything under 40 proves that some blow
        // landed.
        EXPECT_LT(total, 40) << rapido;
    }
}

TEST_F(VariosTropaTest, OperationsOverAllSoldiers) {
    CTropa* tropa = Tropa(4, &filas);
    tropa->DarUnidad(1)->PonerVida(4);
    // The average is a whole-number division: 34 / 4 gives 8.
    EXPECT_EQ(tropa->DarVidaMedia(), (10 + 4 + 10 + 10) / 4);
    EXPECT_TRUE(tropa->TieneUnidadesHeridas());
    tropa->CurarUnidades();
    EXPECT_FALSE(tropa->TieneUnidadesHeridas());
    EXPECT_EQ(tropa->DarPotencia(), soldado->potenciaTropa * 4);

    // The first entry is the target troop's id and the second the target structure's.
    const int32_t objetivos[2] = {12, 34};
    tropa->PonerObjetivoUnidades(objetivos);
    EXPECT_EQ(tropa->DarUnidad(3)->DarIdTropaObjetivo(), 12);
    EXPECT_EQ(tropa->DarUnidad(3)->DarIdEstructuraObjetivo(), 34);

    tropa->MarcarUnidades(true);
    EXPECT_NE(tropa->DarUnidad(2)->DarFlags() & FLAG_UNIDAD_LLEVA_ESCALA, 0u);
    tropa->MarcarUnidades(false);
    EXPECT_EQ(tropa->DarUnidad(2)->DarFlags() & FLAG_UNIDAD_LLEVA_ESCALA, 0u);

    EXPECT_FALSE(tropa->TodasInactivas());
    tropa->DarUnidad(0)->PonerConstruyendo(true);
    EXPECT_EQ(tropa->ContarUnidadesConstruyendo(), 1);
    tropa->PonerConstruccion(-1);
    EXPECT_EQ(tropa->ContarUnidadesConstruyendo(), 0) << "no building work left";

    EXPECT_EQ(tropa->DarPrimeraUnidadEspecial(), nullptr);
    const int32_t id = tropa->DarIdUnidadFila(0, 0);
    EXPECT_NE(id, -1);
    // An index beyond the formation, in either argument, gives -1 and not a soldier.
    EXPECT_EQ(tropa->DarIdUnidadFila(0, 99), -1);
    EXPECT_EQ(tropa->DarIdUnidadFila(9, 0), -1);

    // A quarter turn about (1, 1) takes the offset (1, 0) to (0, 1), so the point lands on (1, 2):
    // a positive angle turns x towards z.
    const TVector2D girado =
        CTropa::GirarPunto(CrearVector2D(2, 1), CrearVector2D(1, 1), 3.14159265f * 0.5f);
    EXPECT_NEAR(girado.x, 1.0f, 1e-5f);
    EXPECT_NEAR(girado.z, 2.0f, 1e-5f);
}

// "TORRE" takes builders, "LLENA" none; the troop of player 0 stands at (10, 10).
class ObraCercanaTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        Estructura(kDefinicionAndamio, 30);
        Estructura("TORRE", 30);
        Estructura("LLENA", 0);
        // The troop's soldiers must be able to build, or every case would be refused whatever its
        // distance or sight.
        soldado->flags |= FLAG_PUEDE_CONSTRUIR;
        tropa = Tropa(3, &filas);
        tropa->PonerCivilizacion(Civilizacion(0, true));
    }
    static void Estructura(const char* nombre, int32_t maxConstruir) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        // Defaults go in first, because setting them later would overwrite the values given below.
        EXPECT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        definicion->tipo = InternarNombre("TORRE_DEFENSA");
        definicion->vida = 100;
        definicion->factorConstruccion = 100.0f;
        definicion->maxConstruir = maxConstruir;
        DarListaDefEstructuras()->Anyadir(definicion);
    }
    // Works of the target at the point, as player 0 last saw them (seen or not).
    CAndamio* Obra(const char* objetivo, float x, float z, bool vista) {
        auto* andamio = new CAndamio;
        EXPECT_EQ(andamio->Init(CrearVector3(x, 0.0f, z), 0.0f, objetivo, "Obra", &mundo, nullptr,
                                kObjetivoEstructura),
                  0);
        EXPECT_GE(mundo.DarMapa().AnyadirAndamio(andamio), 0);
        // Sight is kept per player, and player 0 is the troop's own; a state of 0 means that
        // player has not seen the works.
        andamio->PonerVista(0, vista ? kEstructuraVista : 0u, 100);
        return andamio;
    }

    CTropa* tropa = nullptr;
};

TEST_F(ObraCercanaTest, ATroopTakesUpOnlyUnfinishedWorksItsPlayerSawWithinFive) {
    struct Caso {
        const char* que;
        const char* objetivo;
        float x;
        bool vista;
        bool tomada;
    };
    // Works and troop share z 10, so the distance is just x - 10. Exactly 5 is still within reach,
    // and 6 is not. The unseen and full works stand only 2 away, so distance cannot be what rules
    // them out.
    const Caso casos[] = {
        {"seen, 4 away", "TORRE", 14.0f, true, true},
        {"seen, 5 away", "TORRE", 15.0f, true, true},
        {"seen, 6 away", "TORRE", 16.0f, true, false},
        {"never seen", "TORRE", 12.0f, false, false},
        {"with no room for builders", "LLENA", 12.0f, true, false},
    };
    for (const Caso& caso : casos) {
        CAndamio* obra = Obra(caso.objetivo, caso.x, 10.0f, caso.vista);
        // Orders pile up on the same troop from case to case, so a case is judged by whether the
        // number grew, not by its value.
        const int32_t antes = tropa->DarControl().DarNumOrdenes();
        tropa->ConstruirEstructuraCercana();
        const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
        EXPECT_EQ(tropa->DarControl().DarNumOrdenes() > antes, caso.tomada) << caso.que;
        if (caso.tomada) {
            EXPECT_EQ(orden.codigo, OT_CONSTRUIR) << caso.que;
            // The order points to the existing works by handle and leaves its name empty.
            EXPECT_EQ(orden.valor, obra->DarHandle()) << caso.que;
            EXPECT_EQ(orden.nombre[0], '\0') << caso.que;
        }
        // Unseen again, it is out of the next case's way.
        obra->PonerVista(0, 0u, 100);
    }
}

}  // namespace
