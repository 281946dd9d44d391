// Troop training requests: how entries are added by power, by count and by troop-type group,
// how a recursive request refills, its group name and its save record.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/PeticionTropa.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ObjetivosPrueba.h"
#include "tests/ai/TropasIAPrueba.h"

namespace {

// The soldiers one training of the test unit makes; with its troop power of 100 an entry is
// worth 400.
constexpr int32_t kIncremento = 4;

// Every test starts with a request that has no objective and no structure, and with two units of
// known worth: soldado gives 400 an entry, centuria 0. The worthless unit shows whether a loop
// ends by itself when its entries add no power, and whether a count includes entries that a sum of
// power would hide.
class PeticionTropaTest : public ObjetivosPrueba {
protected:
    void SetUp() override {
        ObjetivosPrueba::SetUp();
        // The increment must be set before the power is read below: DarPotenciaUnidad takes it
        // into account, so 100 a soldier times 4 soldiers gives the 400 that the assertion pins.
        // The cases that follow are written in terms of that value.
        soldado->incrementoEntrenamiento = kIncremento;
        // CENTURIA keeps no training increment: its entries are worth 0.
        centuria = BuscarDefUnidad("CENTURIA");
        ASSERT_NE(centuria, nullptr);
        potencia = int32_t(DarPotenciaUnidad(soldado));
        ASSERT_EQ(potencia, 100 * kIncremento);
        ASSERT_EQ(DarPotenciaUnidad(centuria), 0);
        // A null objective and the handle -1 leave idObjetivo and idEstructura at -1, which the
        // tests read as "none". Tests that need an objective set it themselves or go through the
        // manager.
        peticion.Init(&Cerebro(), nullptr, -1);
    }

    // Wraps a braced list so that it can stand inside an EXPECT macro: the preprocessor would
    // split a bare {a, b} at its comma, but not one inside the parentheses of a call.
    std::vector<TDefUnidad*> Entradas(std::initializer_list<TDefUnidad*> unidades) {
        return unidades;
    }

    TDefUnidad* centuria = nullptr;
    int32_t potencia = 0;
    TPeticionTropa peticion;
};

TEST_F(PeticionTropaTest, InitKeepsALiveStructureAndTheObjectivesId) {
    CObjetivoPrueba* objetivo = Registrado();
    CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(20.0f, 20.0f));
    ASSERT_NE(pueblo, nullptr);
    const struct {
        const char* caso;
        int32_t handle;
        int32_t estructura;
    } casos[] = {
        {"a village", pueblo->DarHandle(), pueblo->DarHandle()},
        {"a troop", NuevaTropa(roma, 5.0f, 5.0f)->DarHandle(), -1},
        {"no handle", -1, -1},
    };
    for (const auto& caso : casos) {
        TPeticionTropa nueva;
        // Leftovers of an earlier use are put in first, so the checks below prove that Init
        // empties the pending list and drops the group name, and do not merely see the values of a
        // new object.
        nueva.pendientes = {soldado};
        nueva.PonerNombreGrupo("Vieja");
        nueva.Init(&Cerebro(), objetivo, caso.handle);
        EXPECT_TRUE(nueva.activo) << caso.caso;
        // The handle is kept only where it names a structure. The troop's handle is valid in the
        // world too, yet it ends as -1, and TieneEstructura must agree with the id in each case.
        EXPECT_EQ(nueva.idEstructura, caso.estructura) << caso.caso;
        EXPECT_EQ(nueva.TieneEstructura(), caso.estructura != -1) << caso.caso;
        EXPECT_FALSE(nueva.TieneGrupo()) << caso.caso;
        EXPECT_EQ(nueva.idObjetivo, objetivo->DarId()) << caso.caso;
        EXPECT_TRUE(nueva.pendientes.empty()) << caso.caso;
        EXPECT_EQ(nueva.numero, -1) << caso.caso;
    }
    EXPECT_EQ(peticion.idObjetivo, -1);
    peticion.End();
    EXPECT_FALSE(peticion.activo);
}

// Entries are added while some of the asked power is left, so an exact fit is enough: 400 takes
// one entry, and 401 leaves 1 uncovered after the first and takes a second. Zero or a negative
// power adds nothing.
TEST_F(PeticionTropaTest, PowerAddsEntriesUntilItIsCovered) {
    const struct {
        const char* caso;
        bool sinPotencia;
        int32_t pedida;
        size_t entradas;
    } casos[] = {
        {"a power of 1", false, 1, 1},
        {"one troop's power", false, potencia, 1},
        {"one troop's power and 1", false, potencia + 1, 2},
        {"nothing", false, 0, 0},
        {"less than nothing", false, -5, 0},
        // Its entries never lower the power: one entry and the loop ends.
        {"a unit worth nothing", true, 5000, 1},
    };
    for (const auto& caso : casos) {
        TPeticionTropa prueba;
        prueba.IntroducirTropaPorPotencia(caso.sinPotencia ? centuria : soldado, caso.pedida);
        EXPECT_EQ(prueba.pendientes.size(), caso.entradas) << caso.caso;
    }
    // A null unit and the counts 0 and -2 must leave the list alone, so only the three soldiers of
    // the valid call remain.
    peticion.IntroducirTropaPorPotencia(nullptr, 1000);
    peticion.IntroducirTropas(soldado, 3);
    peticion.IntroducirTropas(centuria, 0);
    peticion.IntroducirTropas(centuria, -2);
    EXPECT_EQ(peticion.pendientes, Entradas({soldado, soldado, soldado}));
}

// Here the sum must go beyond the asked power, unlike the single-unit version: 400 takes two
// entries because 400 does not pass 400, while 399 takes one. The draw comes before the test, so
// an order of 0 still adds one entry, by power and by count alike.
TEST_F(PeticionTropaTest, AGroupDrawsTrainableUnitsUntilTheSumPassesThePower) {
    // Each group is given a single unit, so whatever way the draw picks, the unit is known and the
    // number of entries can be checked exactly.
    PonerEnGrupo("LINEA", "SOLDADO");
    PonerEnGrupo("SIN_VALOR", "CENTURIA");
    const struct {
        const char* caso;
        const char* grupo;
        int32_t pedida;
        bool porCuenta;
        size_t entradas;
        bool hallada;
    } casos[] = {
        {"one troop's power", "LINEA", potencia, false, 2, true},
        {"just under it", "LINEA", potencia - 1, false, 1, true},
        {"nothing: the first draw is made", "LINEA", 0, false, 1, true},
        {"a unit worth nothing", "SIN_VALOR", 5000, false, 1, true},
        {"three by count", "LINEA", 3, true, 3, true},
        {"none by count: the first draw is made", "LINEA", 0, true, 1, true},
    };
    for (const auto& caso : casos) {
        TPeticionTropa prueba;
        CGrupoTipoTropa* grupo = tiposTropa.BuscarGrupo(caso.grupo);
        // Both calls return whether a unit was found, not whether the power was reached: the
        // worthless unit gives true with a sum of 0 against 5000.
        const bool hallada = caso.porCuenta ? prueba.IntroducirTipos(grupo, caso.pedida, roma)
                                            : prueba.IntroducirTipoPorPotencia(grupo, caso.pedida,
                                                                               roma);
        EXPECT_EQ(hallada, caso.hallada) << caso.caso;
        EXPECT_EQ(prueba.pendientes.size(), caso.entradas) << caso.caso;
    }
    // Without a group or without a side there is nothing to draw from: the call returns false and
    // the pending list stays empty.
    EXPECT_FALSE(peticion.IntroducirTipoPorPotencia(nullptr, 1000, roma));
    EXPECT_FALSE(peticion.IntroducirTipos(tiposTropa.BuscarGrupo("LINEA"), 2, nullptr));
    EXPECT_TRUE(peticion.pendientes.empty());
}

TEST_F(PeticionTropaTest, AGroupWithNothingTrainableAddsNothing) {
    PonerEnGrupo("LINEA", "SOLDADO");
    // A unit that needs more honour than the side has cannot be trained now.
    soldado->puntosHonor = 1000;
    // The first draw that is made even for an order of 0 still needs a trainable unit. With none,
    // both calls return false and leave no entry behind, so a caller can tell this from a small
    // order.
    EXPECT_FALSE(peticion.IntroducirTipoPorPotencia(tiposTropa.BuscarGrupo("LINEA"), 1000, roma));
    EXPECT_FALSE(peticion.IntroducirTipos(tiposTropa.BuscarGrupo("LINEA"), 2, roma));
    EXPECT_TRUE(peticion.pendientes.empty());
}

TEST_F(PeticionTropaTest, ARecursiveRequestRefillsWhenItsLastEntryIsPlaced) {
    peticion.IntroducirTropas(soldado, 2);
    peticion.IntroducirTropas(centuria, 1);
    // Takes a copy of the pending list into guardadas at this moment: two soldiers and one
    // centuria.
    peticion.PonerRecursiva(true);
    // Entries added after the call are not part of the refill.
    peticion.IntroducirTropas(soldado, 1);
    const std::vector<TDefUnidad*> guardadas = Entradas({soldado, soldado, centuria});
    EXPECT_EQ(peticion.guardadas, guardadas);
    // Takes out one entry of that unit, wherever it stands in the list. Four entries become three
    // soldiers, and the refill does not start while any entry is left.
    peticion.QuitarUnidad(centuria);
    EXPECT_EQ(peticion.pendientes, Entradas({soldado, soldado, soldado}));
    for (int i = 0; i < 2; i++) peticion.QuitarUnidad(soldado);
    EXPECT_EQ(peticion.pendientes, Entradas({soldado}));
    // The list runs empty here and is filled from guardadas in the same call. It comes back with
    // three entries, not the four it once held, because the late soldier was never saved.
    peticion.QuitarUnidad(soldado);
    EXPECT_EQ(peticion.pendientes, guardadas);

    // Switched off, the pending entries stay and nothing refills.
    peticion.PonerRecursiva(false);
    EXPECT_FALSE(peticion.recursiva);
    EXPECT_TRUE(peticion.guardadas.empty());
    EXPECT_EQ(peticion.pendientes, guardadas);
    // Once the mode is off, emptying the list leaves it empty. Each pass removes the unit of the
    // last entry, so the loop needs no knowledge of the order.
    for (int i = 0; i < 3; i++) peticion.QuitarUnidad(peticion.pendientes.back());
    EXPECT_TRUE(peticion.pendientes.empty());

    // Made recursive while empty, it refills with nothing.
    peticion.PonerRecursiva(true);
    // Removing a unit from an empty list must be harmless, and the saved copy is empty as well, so
    // the refill adds nothing and cannot repeat itself.
    peticion.QuitarUnidad(soldado);
    EXPECT_TRUE(peticion.pendientes.empty());
}

TEST_F(PeticionTropaTest, TheGroupNameSetsItsFlagAndIsCutToWhatASaveHolds) {
    peticion.PonerNombreGrupo("Cohorte");
    EXPECT_TRUE(peticion.TieneGrupo());
    EXPECT_STREQ(peticion.nombreGrupo, "Cohorte");
    // A null name is the way to leave the group: it clears the flag as well as the text, so the
    // two never disagree.
    peticion.PonerNombreGrupo(nullptr);
    EXPECT_FALSE(peticion.TieneGrupo());
    EXPECT_STREQ(peticion.nombreGrupo, "");

    // Longer than the limit, so the name is cut when it is set and not only when it is written.
    // Saving and loading must then give the same first kLongitudMaximaTexto letters with no
    // further loss.
    const std::string largo(300, 'g');
    peticion.PonerNombreGrupo(largo.c_str());
    EXPECT_EQ(std::strlen(peticion.nombreGrupo), size_t(kLongitudMaximaTexto));
    TPeticionTropa leida;
    ASSERT_EQ(Cargar(&leida, Guardar(&peticion)), 0);
    EXPECT_EQ(std::string(leida.nombreGrupo), largo.substr(0, kLongitudMaximaTexto));
}

TEST_F(PeticionTropaTest, TheRecordComesBackByteForByte) {
    peticion.idObjetivo = 7;
    peticion.idEstructura = 12;
    // Assigned before the name is set, because PonerNombreGrupo adds its own bit to flags. The
    // other way round, this assignment would wipe out the group bit that the loaded copy is
    // expected to have.
    peticion.flags = FLAG_PETICION_ESTRUCTURA;
    peticion.numero = 3;
    peticion.punto = CrearVector2D(1.5f, 2.5f);
    peticion.IntroducirTropas(soldado, 2);
    // Called between the two additions so that the lists differ, two saved entries against three
    // pending. A record that wrote one list twice would then be noticed.
    peticion.PonerRecursiva(true);
    peticion.IntroducirTropas(centuria, 1);
    peticion.PonerNombreGrupo("Cohorte");
    const prueba::TBytesArchivo bytes = Guardar(&peticion);

    TPeticionTropa leida;
    ASSERT_EQ(Cargar(&leida, bytes), 0);
    EXPECT_TRUE(leida.activo);
    EXPECT_EQ(leida.idObjetivo, 7);
    EXPECT_EQ(leida.idEstructura, 12);
    EXPECT_EQ(leida.flags, FLAG_PETICION_ESTRUCTURA | FLAG_PETICION_GRUPO);
    EXPECT_EQ(leida.numero, 3);
    EXPECT_EQ(leida.punto.x, 1.5f);
    EXPECT_EQ(leida.punto.z, 2.5f);
    EXPECT_TRUE(leida.recursiva);
    EXPECT_STREQ(leida.nombreGrupo, "Cohorte");
    EXPECT_EQ(leida.pendientes, Entradas({soldado, soldado, centuria}));
    EXPECT_EQ(leida.guardadas, Entradas({soldado, soldado}));
    // Writing the loaded request again must give the same bytes, which also covers fields that the
    // checks above do not name.
    EXPECT_EQ(Guardar(&leida), bytes);
}

TEST_F(PeticionTropaTest, ADamagedRecordFailsTheLoad) {
    peticion.IntroducirTropas(soldado, 1);
    const prueba::TBytesArchivo bytes = Guardar(&peticion);
    // Objective, structure, point, flags, number, recursive byte and the empty name's two bytes
    // come before the count of pending entries.
    constexpr size_t kCuentaPendientes = 4 + 4 + 8 + 4 + 4 + 1 + 2;
    // The offset adds up to 27. This check fails at once if the layout changes, before the edits
    // below damage some other field and the cases pass for the wrong reason.
    ASSERT_EQ(bytes[kCuentaPendientes], 1);

    prueba::TBytesArchivo desconocida = bytes;
    // Skips the 4 bytes of the count and 1 more byte to reach the letters of the first entry.
    // Changing the seventh gives SOLDADX, a name of the same length, so only the search for the
    // unit can fail.
    const size_t nombre = kCuentaPendientes + 4 + 1;
    ASSERT_EQ(std::memcmp(&desconocida[nombre], "SOLDADO", 7), 0);
    desconocida[nombre + 6] = 'X';
    prueba::TBytesArchivo larga = bytes;
    // The count is stored low byte first, so 0x10 in its third byte turns 1 into 1048577, far more
    // entries than the record has bytes for.
    larga[kCuentaPendientes + 2] = 0x10;
    prueba::TBytesArchivo negativa = bytes;
    // Sets the sign bit of the count, the top bit of its fourth byte.
    negativa[kCuentaPendientes + 3] = 0x80;
    const prueba::TBytesArchivo corta(bytes.begin(), bytes.end() - 3);
    const struct {
        const char* caso;
        const prueba::TBytesArchivo& datos;
    } casos[] = {
        {"an entry naming no unit", desconocida},
        {"a count beyond the bytes left", larga},
        {"a negative count", negativa},
        {"a record cut short", corta},
    };
    for (const auto& caso : casos) {
        TPeticionTropa leida;
        // Each kind of damage gives the error code 1 and leaves the request inactive, so a
        // half-read request cannot be taken for a usable one.
        EXPECT_EQ(Cargar(&leida, caso.datos), 1) << caso.caso;
        EXPECT_FALSE(leida.activo) << caso.caso;
    }
    EXPECT_EQ(peticion.Serializar(nullptr, &contexto), 1);
}

TEST_F(PeticionTropaTest, TheManagerNumbersRequestsAndNeverReusesANumber) {
    CGestorTropasIA* gestor = Cerebro().DarGestorTropas();
    CObjetivoPrueba* objetivo = Registrado();
    EXPECT_EQ(gestor->CrearPeticionTropa(objetivo->DarId(), -1), 0);
    EXPECT_EQ(gestor->CrearPeticionTropa(-1, -1), 1);
    // An id the brain does not know gives a request for no objective.
    EXPECT_EQ(gestor->CrearPeticionTropa(objetivo->DarId() + 100, -1), 2);
    EXPECT_EQ(gestor->BuscarPeticionTropa(0)->idObjetivo, objetivo->DarId());
    EXPECT_EQ(gestor->BuscarPeticionTropa(2)->idObjetivo, -1);
    EXPECT_EQ(gestor->BuscarPeticionTropa(2)->numero, 2);

    gestor->QuitarPeticionTropa(1);
    // No request has the number 7: removing it must change nothing, and the two remaining requests
    // are counted below.
    gestor->QuitarPeticionTropa(7);
    EXPECT_EQ(gestor->BuscarPeticionTropa(1), nullptr);
    ASSERT_EQ(gestor->DarPeticiones().size(), 2u);
    // The next number is 3 although 1 is free again. Others may still hold the number of a removed
    // request, and a lookup of it must give null and not a newer request.
    EXPECT_EQ(gestor->CrearPeticionTropa(-1, -1), 3);
    std::vector<int32_t> numeros;
    for (const auto& peticion : gestor->DarPeticiones()) numeros.push_back(peticion->numero);
    EXPECT_EQ(numeros, (std::vector<int32_t>{0, 2, 3}));
}

TEST_F(PeticionTropaTest, PendingEntriesCountForTheirObjectiveOrTheirStructuresOwner) {
    CGestorTropasIA* gestor = Cerebro().DarGestorTropas();
    CObjetivoPrueba* propio = Registrado();
    CObjetivoPrueba* duenyo = Registrado();
    CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(20.0f, 20.0f));
    ASSERT_NE(pueblo, nullptr);
    gestor->RegistrarEstructura(pueblo->DarHandle(), duenyo);
    // Creates a request through the manager and fills it by its number. The one centuria added to
    // each adds no power but one entry, so the count without a unit filter exceeds the soldiers by
    // the number of matching requests.
    const auto Pedir = [&](const CObjetivo* objetivo, int32_t estructura, int32_t soldados) {
        TPeticionTropa* peticion = gestor->BuscarPeticionTropa(
            gestor->CrearPeticionTropa(objetivo ? objetivo->DarId() : -1, estructura));
        peticion->IntroducirTropas(soldado, soldados);
        peticion->IntroducirTropas(centuria, 1);
    };
    // One soldier for the objective at the village, two for nobody at the village, four for
    // nobody anywhere.
    Pedir(propio, pueblo->DarHandle(), 1);
    Pedir(nullptr, pueblo->DarHandle(), 2);
    Pedir(nullptr, -1, 4);
    // Each request also holds one worthless entry.
    const struct {
        const char* caso;
        int32_t idObjetivo;
        int32_t soldados;
        int32_t peticiones;
    } casos[] = {
        {"the request's own objective", propio->DarId(), 1, 1},
        {"the village's owner takes the requests for nobody there", duenyo->DarId(), 2, 1},
        // Each entry then stands for itself: every request for nobody counts.
        {"no objective", -1, 6, 2},
        {"an objective the brain does not know", duenyo->DarId() + 100, 6, 2},
    };
    // For no objective the two requests for nobody match, with 2 + 4 soldiers: power 2400 and
    // count 6 when filtered by soldado, and count 8 without a unit, as both centurias are
    // included.
    for (const auto& caso : casos) {
        int32_t cuenta = -1;
        EXPECT_EQ(gestor->DarPotenciaPendiente(&cuenta, caso.idObjetivo, soldado),
                  caso.soldados * potencia)
            << caso.caso;
        EXPECT_EQ(cuenta, caso.soldados) << caso.caso;
        // Without a unit every entry counts: the worthless ones too.
        EXPECT_EQ(gestor->DarPotenciaPendiente(&cuenta, caso.idObjetivo, nullptr),
                  caso.soldados * potencia)
            << caso.caso;
        EXPECT_EQ(cuenta, caso.soldados + caso.peticiones) << caso.caso;
    }
    PonerEnGrupo("LINEA", "SOLDADO");
    int32_t cuenta = -1;
    EXPECT_EQ(gestor->DarPotenciaPendienteGrupo(&cuenta, propio->DarId(),
                                                tiposTropa.BuscarGrupo("LINEA")),
              potencia);
    EXPECT_EQ(cuenta, 1);
    // A null group matches no entry, unlike a null unit, which matches them all. The count is
    // still written, as 0.
    EXPECT_EQ(gestor->DarPotenciaPendienteGrupo(&cuenta, propio->DarId(), nullptr), 0);
    EXPECT_EQ(cuenta, 0);
}

TEST_F(PeticionTropaTest, PlacedEntriesCountAsTheirTrainingOrders) {
    CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(8.0f, 8.0f));
    ASSERT_NE(pueblo, nullptr);
    // The brain built anew knows the village in its memory.
    estrategia->IniciarCerebro();
    Cerebro().PonerDefTipoTropa(&tiposTropa);
    // Manager and objective are fetched after the brain is rebuilt, since they belong to the new
    // one.
    CGestorTropasIA* gestor = Cerebro().DarGestorTropas();
    CObjetivoPrueba* objetivo = Registrado();
    gestor->RegistrarEstructura(pueblo->DarHandle(), nullptr);
    TPeticionTropa* peticion =
        gestor->BuscarPeticionTropa(gestor->CrearPeticionTropa(objetivo->DarId(), -1));
    peticion->IntroducirTropas(soldado, 2);
    // One update turns both pending entries into training orders, so from here on the pending list
    // has nothing left to count.
    gestor->Actualizar();
    ASSERT_TRUE(peticion->pendientes.empty());
    // One order waits, one is under way.
    ASSERT_EQ(gestor->DarOrdenesNuevas().size() + gestor->DarOrdenesEnCurso().size(), 2u);
    int32_t cuenta = 0;
    // The 800 comes from the two orders alone, one waiting and one under way. A request's power
    // therefore does not drop out of the total between its placement and the arrival of the
    // troops.
    EXPECT_EQ(gestor->DarPotenciaPendiente(&cuenta, objetivo->DarId(), soldado), 2 * potencia);
    EXPECT_EQ(cuenta, 2);
    EXPECT_EQ(gestor->DarPotenciaPendiente(&cuenta, objetivo->DarId(), centuria), 0);
    EXPECT_EQ(cuenta, 0);
    PonerEnGrupo("LINEA", "SOLDADO");
    // The objective's own count by group includes the same orders: no troop has been given to it
    // here.
    EXPECT_EQ(objetivo->ContarTropasGrupo(tiposTropa.BuscarGrupo("LINEA"), &cuenta),
              2 * potencia);
    EXPECT_EQ(cuenta, 2);
}

}  // namespace
