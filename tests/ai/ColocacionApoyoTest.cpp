// Where a group's centurions and medics go in a fight: to the contact clusters nearest first,
// onto the best influence among the cells most of the cluster's troops cover, or back to the
// group; and the placement's saved form.
#include "ai/groups/ColocacionApoyo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/MapaInfluenciaArea.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/HuecoEnemigo.h"
#include "tests/ai/ContactoCombatePrueba.h"
#include "troops/CerebroTropa.h"

// Joins a battalion of Roma with a placement that works on it and on the base fixture's area.
// Tests add troops to both, build the contact clusters by hand, run a step and read the troops'
// destinations.
class ColocacionApoyoTest : public ContactoCombatePrueba {
protected:
    void SetUp() override {
        ContactoCombatePrueba::SetUp();
        // The group is initialised before the placement, which is given its address.
        ASSERT_EQ(grupo.Init(&mundo, &cerebro, roma), 0);
        ASSERT_EQ(colocacion.Init(&area, &grupo, &mundo), 0);
    }
    void TearDown() override {
        // Ended in the reverse order of SetUp: the placement was given pointers to the group and
        // the area, so it goes first.
        colocacion.End();
        grupo.End();
        ContactoCombatePrueba::TearDown();
    }

    // A troop of Roma in the group and the area.
    CTropa* Miembro(float x, float z, int32_t n = 4, const char* tipo = "SOLDADO") {
        CTropa* tropa = NuevaTropa(roma, x, z, n, tipo);
        if (tropa) {
            tropa->PonerMascaraVisibilidad(0xFFFF);
            // The area must know the troop before it can be listed as support, because the lists
            // take the area's entry for it.
            area.AnyadirTropa(tropa);
            grupo.AnyadirTropa(tropa->DarHandle());
        }
        return tropa;
    }
    CTropa* Centurion(float x, float z, const char* tipo = "SOLDADO") {
        CTropa* tropa = Miembro(x, z, 4, tipo);
        if (tropa) {
            // What makes a troop a centurion for the placement is this list, not its type, so a
            // plain SOLDADO will do.
            colocacion.AnyadirCenturion(area.BuscarEntrada(tropa->DarHandle()));
        }
        return tropa;
    }
    CTropa* Medico(float x, float z) {
        CTropa* tropa = Miembro(x, z);
        if (tropa) {
            colocacion.AnyadirMedico(area.BuscarEntrada(tropa->DarHandle()));
        }
        return tropa;
    }
    // A cluster appended by hand, its centre at (x, z).
    TGrupoContacto* Grupo(float x, float z, std::initializer_list<CTropa*> miembros,
                          std::initializer_list<CTropa*> ocupantes = {}) {
        auto* grupoContacto = new TGrupoContacto;
        // The index is the number of clusters already there, so it matches the position the new
        // one takes: the first gets 0, the second 1.
        grupoContacto->indice = Contactos().DarGrupos().DarNumElementos();
        grupoContacto->centroX = x;
        grupoContacto->centroZ = z;
        for (CTropa* tropa : miembros) {
            grupoContacto->miembros.Anyadir(tropa->DarHandle());
        }
        for (CTropa* tropa : ocupantes) {
            grupoContacto->enemigosCercanos.Anyadir(tropa->DarHandle());
        }
        // The contact list keeps the pointer, and the caller goes on using it to read what a step
        // assigned.
        Contactos().DarGrupos().Anyadir(grupoContacto);
        return grupoContacto;
    }
    // Three strong troops around (14, 14) in one cluster, with the influence they spread.
    TGrupoContacto* GrupoFuerte() {
        CTropa* a = Miembro(13.0f, 14.0f, 16);
        CTropa* b = Miembro(15.0f, 14.0f, 16);
        CTropa* c = Miembro(14.0f, 16.0f, 16);
        if (!a || !b || !c) {
            return nullptr;
        }
        // The influence is rebuilt only once all three troops are in the area, so that it reflects
        // the whole cluster.
        area.DarInfluencia()->Reconstruir();
        // The centre is given, not computed: the mean of the three would be z = 14.67.
        return Grupo(14.0f, 14.0f, {a, b, c});
    }
    void Paso() { colocacion.Paso(nullptr, 0); }

    // A cell's y is the world's z, and the half moves from its corner to its middle: cell (14, 12)
    // gives (14.5, 12.5).
    static TVector2D Centro(const TCasilla& casilla) {
        return CrearVector2D(static_cast<float>(casilla.x) + 0.5f,
                             static_cast<float>(casilla.y) + 0.5f);
    }
    static void ExpectCerca(const TVector2D& punto, float x, float z) {
        EXPECT_NEAR(punto.x, x, 0.01f);
        EXPECT_NEAR(punto.z, z, 0.01f);
    }

    // Declared before the placement, so it is destroyed after it.
    CBatallon grupo;
    CColocacionApoyo colocacion;
};

TEST_F(ColocacionApoyoTest, EachClusterTakesTheNearestFreeCenturionAndMedic) {
    CTropa* uno = Miembro(8.0f, 8.0f);
    CTropa* dos = Miembro(22.0f, 22.0f);
    ASSERT_TRUE(uno && dos);
    // Clusters are served in list order, so the order of these two lines decides who gets the only
    // centurion.
    TGrupoContacto* primero = Grupo(8.0f, 8.0f, {uno});
    TGrupoContacto* segundo = Grupo(22.0f, 22.0f, {dos});
    CTropa* centurion = Centurion(20.0f, 20.0f);
    // The far medic is listed first, so the result can't come from list order. For the cluster at
    // (8, 8) it is 22.6 away, against 2.8 for the other.
    CTropa* medicoLejano = Medico(24.0f, 24.0f);
    CTropa* medicoCercano = Medico(6.0f, 6.0f);
    ASSERT_TRUE(centurion && medicoLejano && medicoCercano);
    Paso();
    EXPECT_EQ(primero->centurion, centurion->DarHandle())
        << "the first cluster in list order takes it, though it stands nearer the second";
    // -1 means no troop assigned.
    EXPECT_EQ(segundo->centurion, -1);
    EXPECT_EQ(primero->medico, medicoCercano->DarHandle());
    // The first cluster has taken its medic, which leaves this one for the second, 2.8 away.
    EXPECT_EQ(segundo->medico, medicoLejano->DarHandle());
    EXPECT_TRUE(Contactos().EsCenturionAsignado(centurion->DarHandle()));
}

TEST_F(ColocacionApoyoTest, TheFirstOfEquallyNearCenturionsWinsAndTheDeadAreSkipped) {
    CTropa* uno = Miembro(15.0f, 15.0f);
    ASSERT_NE(uno, nullptr);
    TGrupoContacto* grupoContacto = Grupo(15.0f, 15.0f, {uno});
    CTropa* muerto = Centurion(15.0f, 16.0f);
    // Both living centurions stand 4 from the centre, so the tie goes to the one listed first.
    CTropa* izquierda = Centurion(11.0f, 15.0f);
    CTropa* derecha = Centurion(19.0f, 15.0f);
    ASSERT_TRUE(muerto && izquierda && derecha);
    // Its handle stays in the placement's list after it is destroyed. At distance 1 it would win
    // if the step didn't skip it.
    mundo.DestruirTropa(muerto);
    Paso();
    EXPECT_EQ(grupoContacto->centurion, izquierda->DarHandle());
}

TEST_F(ColocacionApoyoTest, WithoutClustersTheSupportTroopsGoToTheGroup) {
    ASSERT_TRUE(Miembro(10.0f, 10.0f) && Miembro(14.0f, 10.0f));
    CTropa* centurion = Centurion(20.0f, 22.0f);
    CTropa* medico = Medico(4.0f, 22.0f);
    ASSERT_TRUE(centurion && medico);
    Paso();
    // The mean of the group's other members.
    ExpectCerca(DarDestinoTropa(centurion), (10.0f + 14.0f + 4.0f) / 3.0f, 14.0f);
    // Each support troop leaves itself out but counts the other one. For the medic that is (10 +
    // 14 + 20) / 3 = 14.67 in x and (10 + 10 + 22) / 3 = 14 in z.
    ExpectCerca(DarDestinoTropa(medico), (10.0f + 14.0f + 20.0f) / 3.0f, 14.0f);
}

TEST_F(ColocacionApoyoTest, AGroupWithoutFightersKeepsItsCenturionAwayFromTheEnemies) {
    // The flag is set before the troop is made; the last check expects it to run.
    armada.flags |= FLAG_CORRER;
    // Putting CENTURIA in this group keeps it out of the count of normal troops, which the
    // assertion below needs to be 0.
    PonerEnGrupo("CENTURION", "CENTURIA");
    CTropa* centurion = Centurion(15.0f, 15.0f, "CENTURIA");
    CTropa* enemigo = Vista(galia, 12.0f, 15.0f);
    ASSERT_TRUE(centurion && enemigo);
    ASSERT_EQ(grupo.NumTropasNormales(), 0);
    THuecoEnemigo hueco;
    // The enemy reaches the step through this gap, by its handle, and no cluster is built.
    hueco.idEnemigo = enemigo->DarHandle();
    colocacion.Paso(&hueco, 1);
    const TVector2D destino = DarDestinoTropa(centurion);
    // The vector runs from the enemy to the destination. The centurion starts 3 away and must be
    // sent more than 8 away.
    const TVector2D desdeEnemigo = destino.Diferencia(enemigo->DarPosicion2D());
    EXPECT_GT(desdeEnemigo.Modulo(), 3.0f + 5.0f) << "well away from where it stood";
    EXPECT_TRUE(centurion->EstaCorriendo());
}

TEST_F(ColocacionApoyoTest, EachMemberCoversADiscOfAQuarterOfTheGrid) {
    CTropa* miembro = Miembro(14.0f, 14.0f);
    // It is 9 from the cluster's centre. Being on the member list isn't enough to count towards
    // the coverage.
    CTropa* lejano = Miembro(14.0f, 23.0f);
    ASSERT_TRUE(miembro && lejano && Centurion(14.0f, 9.0f));
    // The far member lies outside the cluster's circle and paints nothing.
    Grupo(14.0f, 14.0f, {miembro, lejano});
    Paso();
    EXPECT_EQ(colocacion.DarMaximaCobertura(), 1u);
    // Edges are checked in pairs, the last covered cell and the first one beyond: in column 16,
    // row 10 gives 1 and row 9 gives 0.
    struct TCaso {
        int32_t fila, columna;
        int valor;
    };
    // Around the middle (16, 16): 6 rows either way in its column, 1 row either way 7 columns
    // off, nothing 8 columns off.
    const TCaso casos[] = {
        {16, 16, 1}, {10, 16, 1}, {22, 16, 1}, {9, 16, 0},  {23, 16, 0},
        {15, 23, 1}, {17, 9, 1},  {14, 23, 0}, {16, 24, 0}, {16, 8, 0},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(colocacion.DarCobertura(caso.fila, caso.columna), caso.valor)
            << caso.fila << ", " << caso.columna;
    }
}

TEST_F(ColocacionApoyoTest, TheCenturionTakesTheBestOfTheMostCoveredCellsAndTheMedicOneBelow) {
    TGrupoContacto* grupoContacto = GrupoFuerte();
    ASSERT_NE(grupoContacto, nullptr);
    CTropa* centurion = Centurion(14.0f, 9.0f);
    CTropa* medico = Medico(17.0f, 9.0f);
    ASSERT_TRUE(centurion && medico);
    Paso();
    ASSERT_EQ(grupoContacto->centurion, centurion->DarHandle());
    const TCasilla suya = colocacion.DarCasillaCenturion();
    const TCasilla delMedico = colocacion.DarCasillaMedico();
    // Cell (0, 0) stands for no cell chosen, so it is ruled out before the cells are used.
    ASSERT_FALSE(suya.x == 0 && suya.y == 0);
    ASSERT_FALSE(delMedico.x == 0 && delMedico.y == 0);
    EXPECT_EQ(colocacion.DarMaximaCobertura(), 3u) << "every member's disc reaches the middle";
    // The medic's cell must have strictly less influence than this one, which also means the two
    // can't share a cell.
    const float mejor = area.DarInfluenciaCelda(suya.x, suya.y);
    EXPECT_GT(mejor, 0.0f);
    EXPECT_LT(area.DarInfluenciaCelda(delMedico.x, delMedico.y), mejor);
    // The area's entry keeps the chosen cell as the troop's target.
    const TEntradaTropa* entrada = area.BuscarEntrada(centurion->DarHandle());
    ASSERT_NE(entrada, nullptr);
    // Exact equality is fine here: a small whole number plus a half has no rounding error in a
    // float.
    EXPECT_EQ(entrada->destinoX, static_cast<float>(suya.x) + 0.5f);
    EXPECT_EQ(entrada->destinoZ, static_cast<float>(suya.y) + 0.5f);
    // From inside the cluster it walks a path whose end is the cell.
    ExpectCerca(DarDestinoTropa(centurion), Centro(suya).x, Centro(suya).z);

    // An enemy standing on that cell takes it and its neighbours away.
    CTropa* ocupante = NuevaTropa(galia, Centro(suya).x, Centro(suya).z);
    ASSERT_NE(ocupante, nullptr);
    // The clusters are built by hand, so the test has to list the enemy as near itself. The test
    // doesn't rebuild the influence, so the new choice rests on the occupied cell.
    grupoContacto->enemigosCercanos.Anyadir(ocupante->DarHandle());
    Paso();
    const TCasilla otra = colocacion.DarCasillaCenturion();
    ASSERT_FALSE(otra.x == 0 && otra.y == 0);
    // The blocked area is a square, so being clear on one axis is enough. For a radius of 0.5 the
    // reach is 1.5, and the new cell must be at least two cells off in x or z.
    const float alcance = DarRadioTropa(ocupante) + 1.0f;
    EXPECT_TRUE(std::fabs(Centro(otra).x - Centro(suya).x) > alcance ||
                std::fabs(Centro(otra).z - Centro(suya).z) > alcance)
        << otra.x << ", " << otra.y;
}

TEST_F(ColocacionApoyoTest, AMedicWithoutACenturionStillGetsACell) {
    TGrupoContacto* grupoContacto = GrupoFuerte();
    ASSERT_NE(grupoContacto, nullptr);
    // No centurion is listed, so the medic's choice can't depend on one having been placed first.
    CTropa* medico = Medico(14.0f, 9.0f);
    ASSERT_NE(medico, nullptr);
    Paso();
    ASSERT_EQ(grupoContacto->medico, medico->DarHandle());
    const TCasilla suya = colocacion.DarCasillaMedico();
    ASSERT_FALSE(suya.x == 0 && suya.y == 0);
    ExpectCerca(DarDestinoTropa(medico), Centro(suya).x, Centro(suya).z);
}

TEST_F(ColocacionApoyoTest, ASupportTroopOutsideTheClusterGoesFirstToItsEdge) {
    ASSERT_NE(GrupoFuerte(), nullptr);
    // Straight above the centre in z and 13 away from it, well outside the cluster.
    CTropa* centurion = Centurion(14.0f, 27.0f);
    ASSERT_NE(centurion, nullptr);
    Paso();
    // The first stop lies on the line from the centre to the troop, 8 from the centre: 14 + 8 =
    // 22.
    ExpectCerca(DarDestinoTropa(centurion), 14.0f, 22.0f);
}

TEST_F(ColocacionApoyoTest, ACenturionWithAnUnchangedTargetGetsNoNewOrder) {
    ASSERT_NE(GrupoFuerte(), nullptr);
    CTropa* centurion = Centurion(14.0f, 9.0f);
    ASSERT_NE(centurion, nullptr);
    Paso();
    // Kept as a point because later steps are measured against this first target.
    const TVector2D objetivo = Centro(colocacion.DarCasillaCenturion());

    // Busy with another move: the same target again leaves it alone.
    ASSERT_TRUE(centurion->Mover(CrearVector2D(3.5f, 3.5f), 0, -1));
    Paso();
    ExpectCerca(DarDestinoTropa(centurion), 3.5f, 3.5f);

    // Idle within 1.0 of the target: still nothing.
    centurion->DarControl().AnularOrden();
    centurion->DarControl().Parar();
    centurion->DarCerebro()->LimpiarObjetivos();
    centurion->DarControl().PonerSubestado(SUBESTADO_QUIETO);
    // Half a unit off, so the troop isn't exactly on its target but is still within the 1.0
    // allowed.
    centurion->PonerPosicion3D(CrearVector3(objetivo.x + 0.5f, 0.0f, objetivo.z));
    ASSERT_TRUE(EstaTropaQuieta(centurion));
    Paso();
    EXPECT_TRUE(EstaTropaQuieta(centurion));

    // Idle farther away: it is sent again.
    centurion->PonerPosicion3D(CrearVector3(objetivo.x + 3.0f, 0.0f, objetivo.z));
    Paso();
    EXPECT_FALSE(EstaTropaQuieta(centurion));
    ExpectCerca(DarDestinoTropa(centurion), objetivo.x, objetivo.z);
}

TEST_F(ColocacionApoyoTest, ListsTakeEntriesAndLoseEveryListingOfALeavingTroop) {
    CTropa* tropa = Miembro(10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    const TEntradaTropa* entrada = area.BuscarEntrada(tropa->DarHandle());
    // A null entry is ignored, while the same entry added twice is kept twice, hence the count of
    // 2.
    colocacion.AnyadirCenturion(nullptr);
    colocacion.AnyadirCenturion(entrada);
    colocacion.AnyadirCenturion(entrada);
    colocacion.AnyadirMedico(entrada);
    EXPECT_EQ(colocacion.DarCenturiones().DarNumElementos(), 2);
    // One call removes both centurion listings and the medic one, so a troop that leaves can't
    // remain in either list.
    colocacion.QuitarTropa(tropa->DarHandle());
    EXPECT_EQ(colocacion.DarCenturiones().DarNumElementos(), 0);
    EXPECT_EQ(colocacion.DarMedicos().DarNumElementos(), 0);

    colocacion.AnyadirMedico(entrada);
    colocacion.VaciarListas();
    EXPECT_EQ(colocacion.DarMedicos().DarNumElementos(), 0);

    CColocacionApoyo sinArea;
    // Group and world are valid, so the missing area alone makes Init return 1 and leave the
    // placement inactive.
    EXPECT_EQ(sinArea.Init(nullptr, &grupo, &mundo), 1);
    EXPECT_FALSE(sinArea.EstaActivo());
}

TEST_F(ColocacionApoyoTest, SaveLoadSaveGivesTheSameBytes) {
    // A fresh placement: no grid in use, so a load makes an empty 32 x 32 one.
    ASSERT_EQ(Pasar(&colocacion, true, &grupo), 0);
    CColocacionApoyo vacia;
    ASSERT_EQ(Pasar(&vacia, false, &grupo), 0);
    EXPECT_TRUE(vacia.EstaActivo());
    // (31, 31) is the last cell of a 32 x 32 grid, so reading it also shows that the full size was
    // set up.
    EXPECT_EQ(vacia.DarCobertura(31, 31), 0);

    ASSERT_NE(GrupoFuerte(), nullptr);
    ASSERT_TRUE(Centurion(14.0f, 9.0f) && Medico(17.0f, 9.0f));
    // The step fills the grid, the largest count and both cells, so the second round trip has real
    // values to compare.
    Paso();
    ASSERT_EQ(Pasar(&colocacion, true, &grupo), 0);
    const std::vector<char> primera = LeerBytes();
    CColocacionApoyo leida;
    ASSERT_EQ(Pasar(&leida, false, &grupo), 0);
    // The file stores an id, and loading resolves it through the area to the same element the
    // original lists.
    EXPECT_EQ(leida.DarCenturiones().DarCabeza()->elemento,
              colocacion.DarCenturiones().DarCabeza()->elemento);
    EXPECT_EQ(leida.DarMaximaCobertura(), colocacion.DarMaximaCobertura());
    EXPECT_EQ(leida.DarCasillaMedico().x, colocacion.DarCasillaMedico().x);
    EXPECT_EQ(leida.DarCobertura(16, 16), colocacion.DarCobertura(16, 16));
    // This overwrites the file, which is why the first bytes were copied out beforehand.
    ASSERT_EQ(Pasar(&leida, true, &grupo), 0);
    EXPECT_EQ(LeerBytes(), primera);
}

TEST_F(ColocacionApoyoTest, ADamagedSaveFails) {
    ASSERT_NE(GrupoFuerte(), nullptr);
    ASSERT_TRUE(Centurion(14.0f, 9.0f) && Medico(17.0f, 9.0f));
    Paso();
    ASSERT_EQ(Pasar(&colocacion, true, &grupo), 0);
    // The offsets below hold only with exactly one centurion and one medic listed: 31 + 1024 + 4 +
    // 16 = 1075 bytes.
    const std::vector<char> buenos = LeerBytes();
    // Reserved word, centurions (count at 4, presence at 8, id at 9), medics (count at 13,
    // presence at 17, id at 18), grid flag (22), rows (23), row width (27), cells, then the
    // largest count and both cells.
    ASSERT_EQ(buenos.size(), 31u + 32u * 32u + 4u + 16u);
    std::vector<char> ausente = buenos;
    // Byte 17 is the medic entry's presence mark; the id after it is left intact, so only the mark
    // can cause the failure.
    ausente[17] = 0;
    struct TCaso {
        const char* nombre;
        std::vector<char> bytes;
    };
    // Each case damages one thing in a good save. The cells fill bytes 31 to 1054, so a cut at 600
    // falls among them, and dropping the last 2 bytes splits the final number of the medic's cell.
    const TCaso casos[] = {
        {"a grid of 16 rows", Con32(buenos, 23, 16)},
        {"a grid 64 wide", Con32(buenos, 27, 64)},
        {"a centurion count past the end", Con32(buenos, 4, 1000000)},
        {"a negative medic count", Con32(buenos, 13, -1)},
        {"a centurion the area does not know", Con32(buenos, 9, 0x1FFF)},
        {"a medic entry marked absent", ausente},
        {"cut in the grid", std::vector<char>(buenos.begin(), buenos.begin() + 600)},
        {"cut in the medic's cell", std::vector<char>(buenos.begin(), buenos.end() - 2)},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EscribirBytes(caso.bytes);
        // A new placement for each case, so nothing left by an earlier load can affect the result.
        CColocacionApoyo leida;
        EXPECT_EQ(Pasar(&leida, false, &grupo), 1);
        EXPECT_FALSE(leida.EstaActivo());
        // In the later cases the centurion was read correctly before the damage, so a failed load
        // must also empty what it had already filled.
        EXPECT_EQ(leida.DarCenturiones().DarNumElementos(), 0);
    }
}
