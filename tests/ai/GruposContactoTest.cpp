// The coverage maps and contact clusters of a fight's cell area: rings of visible enemies, the
// own troops in combat gathered by nearness with the enemies around them, and their saved forms.
#include "ai/groups/GruposContacto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ai/groups/SeguidorCeldas.h"
#include "tests/ai/ContactoCombatePrueba.h"
#include "tests/ai/ContextoConTextos.h"

namespace {

// Keeps the list's order, so a comparison against the result checks order too; where order does
// not matter, the caller sorts first.
std::vector<int32_t> Ids(const CLista<int32_t>& lista) {
    std::vector<int32_t> ids;
    for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        ids.push_back(nodo->elemento);
    }
    return ids;
}

}  // namespace

// Most tests follow the same order: place troops, engage some with Trabar or Disparar, call
// Reconstruir, then read the clusters. Coverage maps are filled separately, by Limpiar and
// Anyadir, and need no Reconstruir.
class GruposContactoTest : public ContactoCombatePrueba {
protected:
    // The pointer is dereferenced unchecked, so the area must hold a coverage map at this index.
    CSeguidorCeldas& Cobertura(int indice) { return *area.DarCobertura(indice); }

    // The ring of radii 15 and 6 around the visible enemies on the first map.
    void Anillo() {
        // Anyadir adds to what the cells already hold, so without this the ring would sit on top
        // of earlier counts.
        Cobertura(0).Limpiar();
        // Adds 1 up to distance 15, and the next call takes 1 back up to distance 6. A cell at
        // distance 10 ends at 1, while one at distance 4 gets 1 - 1 = 0.
        Cobertura(0).Anyadir(15, 0, 1, true);
        Cobertura(0).Anyadir(6, 0, -1, true);
    }

    // The result holds pointers into the current clusters. Reconstruir starts them afresh, so
    // fetch the vector again after each rebuild.
    std::vector<TGrupoContacto*> Grupos() {
        std::vector<TGrupoContacto*> grupos;
        for (const auto* nodo = Contactos().DarGrupos().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            grupos.push_back(nodo->elemento);
        }
        return grupos;
    }
};

TEST_F(GruposContactoTest, ARingAroundAVisibleEnemyCountsItBeyondTheInnerRadius) {
    ASSERT_NE(Vista(galia, 12.5f, 12.5f), nullptr);
    // Registered in the area by hand rather than through Vista, which leaves it known to the area
    // but not visible.
    CTropa* oculta = NuevaTropa(galia, 3.5f, 27.5f);
    ASSERT_NE(oculta, nullptr);
    area.AnyadirTropa(oculta);
    ASSERT_NE(Vista(roma, 26.5f, 26.5f), nullptr);
    Anillo();

    struct TCaso {
        const char* nombre;
        float x, z;
        int valor;
    };
    // The visible enemy stands at (12.5, 12.5). The last two points are about 19.2 and 17.2 away
    // from it, outside its ring, so its own count cannot hide what the unseen enemy or the own
    // troop would add.
    const TCaso casos[] = {
        {"distance 10", 22.5f, 12.5f, 1},
        {"distance 10 across", 12.5f, 2.5f, 1},
        {"distance 4, inside the inner disc", 16.5f, 12.5f, 0},
        {"the enemy's own cell", 12.5f, 12.5f, 0},
        {"distance 16, beyond the ring", 28.5f, 12.5f, 0},
        {"next to the unseen enemy", 3.5f, 29.5f, 0},
        {"next to the own troop", 26.5f, 22.5f, 0},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(Cobertura(0).DarValor(caso.x, caso.z), caso.valor);
    }
    EXPECT_TRUE(Cobertura(0).EstaSucio());

    // Without the visibility test the unseen enemy counts too; the own side is side 1.
    Cobertura(1).Limpiar();
    // The point (3.5, 29.5) is about 19.2 from the visible enemy and 2 from the unseen one, both
    // within 20, so it reads 2.
    Cobertura(1).Anyadir(20, 0, 1, false);
    EXPECT_EQ(Cobertura(1).DarValor(3.5f, 29.5f), 2);
    // Both cells already hold a count from the enemy discs of radius 20, so the values are read
    // first and the own troop's disc is judged by the difference. The cells lie 2 and 4 from that
    // troop, either side of its radius of 3.
    const int dentro = Cobertura(1).DarValor(26.5f, 24.5f);
    const int fuera = Cobertura(1).DarValor(26.5f, 22.5f);
    Cobertura(1).Anyadir(3, 1, 7, true);
    EXPECT_EQ(Cobertura(1).DarValor(26.5f, 24.5f), dentro + 7);
    EXPECT_EQ(Cobertura(1).DarValor(26.5f, 22.5f), fuera) << "the own troop's disc ends at 3";
    // Values wrap as bytes.
    Cobertura(1).Limpiar();
    // On a cleared map 0 - 1 wraps to 255. If the next call, with radius 0, touched even the
    // centre cell, 255 + 5 would wrap to 4.
    Cobertura(1).Anyadir(2, 1, -1, true);
    EXPECT_EQ(Cobertura(1).DarValor(26.5f, 26.5f), 255);
    Cobertura(1).Anyadir(0, 1, 5, true);
    EXPECT_EQ(Cobertura(1).DarValor(26.5f, 26.5f), 255) << "a radius below 1 adds nothing";
}

TEST_F(GruposContactoTest, APointOutsideTheAreaReadsZero) {
    // Both corners are inclusive: cells 4 to 20 make 17 columns and rows, so 20.9 is still inside
    // and 21.0 is not.
    ASSERT_EQ(area.Init(&cerebro, {4, 4}, {20, 20}, CAreaCeldas::COBERTURA_1), 0);
    ASSERT_NE(Vista(galia, 12.5f, 12.5f), nullptr);
    Cobertura(0).Limpiar();
    // Radius 20 reaches well past the area's edges. The point (3.9, 10.0) is only about 9 from the
    // enemy, so its zero comes from the area's bounds and not from a lack of cover.
    Cobertura(0).Anyadir(20, 0, 1, true);
    EXPECT_EQ(Cobertura(0).DarValor(4.0f, 4.0f), 1) << "the area's first cell";
    EXPECT_EQ(Cobertura(0).DarValor(20.9f, 20.9f), 1) << "and its last";
    // The far points matter because 1e30 does not fit in an int, and converting such a float to
    // one is undefined in C++. The bounds have to be settled on the float.
    for (const auto& [x, z] : {std::pair{3.9f, 10.0f}, std::pair{10.0f, 21.0f},
                               std::pair{21.0f, 10.0f}, std::pair{-400.0f, -9000.0f},
                               std::pair{1e30f, 5.0f}}) {
        EXPECT_EQ(Cobertura(0).DarValor(x, z), 0) << x << ", " << z;
    }
    // A failed Init returns 1 and leaves the map inactive, and reading it then gives 0 rather than
    // touching an area it does not have.
    CSeguidorCeldas sinArea;
    EXPECT_EQ(sinArea.Init(nullptr), 1);
    EXPECT_FALSE(sinArea.EstaActivo());
    EXPECT_EQ(sinArea.DarValor(10.0f, 10.0f), 0);
}

TEST_F(GruposContactoTest, TroopsInCombatGatherByNearness) {
    struct TCaso {
        const char* nombre;
        std::vector<float> xs;
        std::vector<size_t> tamanyos;
    };
    // In the chain the ends are 14 apart, yet each is 7 from the middle troop, so one cluster
    // takes all three. In the last case 11 joins 4 although 26 was entered between them, which
    // gives sizes 2 and 1.
    const TCaso casos[] = {
        {"7 apart, a chain", {4.0f, 11.0f, 18.0f}, {3}},
        {"9 apart", {4.0f, 13.0f}, {1, 1}},
        {"a chain and one apart", {4.0f, 26.0f, 11.0f}, {2, 1}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The area starts over for each case, and the troops are destroyed at the end, so none of
        // them can join the next case's clusters.
        ASSERT_EQ(area.Init(&cerebro, {0, 0}, {29, 29}, 0), 0);
        std::vector<CTropa*> tropas;
        for (float x : caso.xs) {
            CTropa* tropa = Vista(roma, x, 10.0f);
            ASSERT_NE(tropa, nullptr);
            Trabar(tropa);
            tropas.push_back(tropa);
        }
        Contactos().Reconstruir();
        const std::vector<TGrupoContacto*> grupos = Grupos();
        ASSERT_EQ(grupos.size(), caso.tamanyos.size());
        for (size_t i = 0; i < grupos.size(); ++i) {
            EXPECT_EQ(grupos[i]->indice, static_cast<int32_t>(i));
            EXPECT_EQ(static_cast<size_t>(grupos[i]->miembros.DarNumElementos()),
                      caso.tamanyos[i]);
            // The radius stays at 8 whatever the number of members, and -1 in the two fields below
            // means that no support troop is assigned.
            EXPECT_EQ(grupos[i]->radio, 8.0f);
            EXPECT_EQ(grupos[i]->centurion, -1);
            EXPECT_EQ(grupos[i]->medico, -1);
        }
        // The first troop entered opens the first cluster and stays at the head of its members.
        EXPECT_EQ(grupos[0]->miembros.DarCabeza()->elemento, tropas[0]->DarHandle());
        for (CTropa* tropa : tropas) {
            mundo.DestruirTropa(tropa);
        }
    }
}

// The debug views: each cluster a filled disc of its radius facing the camera above, each
// coverage cell that holds a count that count printed at the cell's centre.
TEST_F(GruposContactoTest, TheDebugViewsShowTheClustersAndTheCounts) {
    ASSERT_EQ(area.Init(&cerebro, {0, 0}, {29, 29}, CAreaCeldas::COBERTURA_1), 0);
    // The troops are 22 apart, too far to gather, so each has a cluster and a disc of its own.
    for (float x : {4.0f, 26.0f}) {
        CTropa* tropa = Vista(roma, x, 10.0f);
        ASSERT_NE(tropa, nullptr);
        Trabar(tropa);
    }
    Contactos().Reconstruir();
    ASSERT_EQ(Grupos().size(), 2u);
    CContextoConTextos contexto;
    Contactos().DibujarDebug(&contexto);
    const std::vector<CContextoGrabador::TTrazo> discos = contexto.DeTipo(16);
    ASSERT_EQ(discos.size(), 2u);
    EXPECT_EQ(contexto.Contar(16, 0x3FFF007Fu), 2);
    // The first cluster holds the troop at x = 4 alone, so its disc starts at 4 + 8 = 12.
    EXPECT_FLOAT_EQ(discos[0].a.x, Grupos()[0]->centroX + 8.0f) << "from the +x side";
    EXPECT_EQ(contexto.carasAbajo, 0) << "a disc facing down is culled";

    Cobertura(0).Limpiar();
    // Radius 1 takes in the cell and its four straight neighbours; the diagonals are about 1.41
    // away and stay out. The ten texts expected below also show that the cluster view, drawn into
    // the same context, printed none.
    Cobertura(0).Anyadir(1, 1, 3, true);
    Cobertura(0).DibujarDebug(&contexto);
    // A disc of radius 1 round each own troop's cell: five cells each.
    ASSERT_EQ(contexto.textos.size(), 10u);
    for (const CContextoConTextos::TTexto& texto : contexto.textos) {
        EXPECT_EQ(texto.texto, "3");
    }
    // The first disc spans columns 3 to 5, and drawing begins at the lowest. The centre of column
    // 3 is 3.5, recorded as 35.
    EXPECT_EQ(contexto.textos[0].x, 35) << "the centre of column 3";
}

TEST_F(GruposContactoTest, OnlyOwnTroopsLockedOrUnderFireFormClusters) {
    CTropa* calma = Vista(roma, 10.0f, 10.0f);
    // This locked enemy is only 2 from the calm troop. It neither forms a cluster itself nor draws
    // its neighbour into one.
    CTropa* enemigaTrabada = Vista(galia, 12.0f, 10.0f);
    ASSERT_TRUE(calma && enemigaTrabada);
    Trabar(enemigaTrabada);
    Contactos().Reconstruir();
    EXPECT_TRUE(Grupos().empty()) << "a calm group has no cluster";

    // The shooter is 12 away, beyond the cluster radius of 8, so it is being shot at that counts
    // here and not a near enemy.
    ASSERT_NE(Disparar(calma, 22.0f, 10.0f), nullptr);
    Contactos().Reconstruir();
    ASSERT_EQ(Grupos().size(), 1u) << "shot at by a firing ranged enemy";
    EXPECT_EQ(Ids(Grupos()[0]->miembros), std::vector<int32_t>{calma->DarHandle()});

    // Five from the first member, so it joins that cluster and moves the centre to the mean of
    // both: (10 + 5) / 2 = 7.5.
    CTropa* aliada = Vista(etruria, 5.0f, 10.0f);
    ASSERT_NE(aliada, nullptr);
    Trabar(aliada);
    Contactos().Reconstruir();
    ASSERT_EQ(Grupos().size(), 1u);
    EXPECT_EQ(Ids(Grupos()[0]->miembros),
              (std::vector<int32_t>{calma->DarHandle(), aliada->DarHandle()}))
        << "an allied side's troop joins in entry order";
    EXPECT_FLOAT_EQ(Grupos()[0]->centroX, 7.5f);
    EXPECT_FLOAT_EQ(Grupos()[0]->centroZ, 10.0f);
}

TEST_F(GruposContactoTest, NearbyEnemiesAreThoseWithinTheRadiusOfTheCentre) {
    CTropa* propia = Vista(roma, 10.0f, 10.0f);
    ASSERT_NE(propia, nullptr);
    Trabar(propia);
    // Squared distances from the centre (10, 10) are 56.25 for this troop, 64 for the next, 72 for
    // the one after and 20 for the unregistered one, against a limit of 8 * 8 = 64.
    CTropa* cerca = Vista(galia, 10.0f, 17.5f);
    CTropa* borde = Vista(galia, 18.0f, 10.0f);
    CTropa* fuera = Vista(galia, 16.0f, 16.0f);
    CTropa* aliada = Vista(etruria, 12.0f, 10.0f);
    // Left unlocked on purpose. Locked, it would join the cluster and shift the centre to x = 9,
    // putting the enemy at x = 18 out of reach with 81.
    CTropa* otraPropia = Vista(roma, 8.0f, 10.0f);
    // Not registered in the area: the map's search finds it all the same.
    CTropa* sinRegistrar = NuevaTropa(galia, 6.0f, 12.0f);
    ASSERT_TRUE(cerca && borde && fuera && aliada && otraPropia && sinRegistrar);
    Contactos().Reconstruir();
    ASSERT_EQ(Grupos().size(), 1u);
    // Both lists are sorted before comparing, so the test does not depend on the order in which
    // the map's search finds the enemies.
    std::vector<int32_t> cercanos = Ids(Grupos()[0]->enemigosCercanos);
    std::sort(cercanos.begin(), cercanos.end());
    std::vector<int32_t> esperados = {cerca->DarHandle(), borde->DarHandle(),
                                      sinRegistrar->DarHandle()};
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(cercanos, esperados) << "squared 64 counts; 72 does not; friends never";
}

TEST_F(GruposContactoTest, SupportTroopsAreFoundInTheClusters) {
    CTropa* propia = Vista(roma, 10.0f, 10.0f);
    ASSERT_NE(propia, nullptr);
    Trabar(propia);
    Contactos().Reconstruir();
    ASSERT_EQ(Grupos().size(), 1u);
    // The ids are written straight into the cluster. Using two different values shows that each
    // lookup reads its own field: 42 is a medico but not a centurion.
    Grupos()[0]->centurion = 41;
    Grupos()[0]->medico = 42;
    EXPECT_TRUE(Contactos().EsCenturionAsignado(41));
    EXPECT_FALSE(Contactos().EsCenturionAsignado(42));
    EXPECT_TRUE(Contactos().EsMedicoAsignado(42));
    EXPECT_FALSE(Contactos().EsMedicoAsignado(-1));
    // The rebuild drops assignments along with the old clusters, so whoever assigns support troops
    // must do it again afterwards.
    Contactos().Reconstruir();
    EXPECT_FALSE(Contactos().EsCenturionAsignado(41)) << "a rebuild starts the clusters afresh";
}

TEST_F(GruposContactoTest, SaveLoadSaveGivesTheSameBytes) {
    CTropa* a = Vista(roma, 10.0f, 10.0f);
    CTropa* b = Vista(roma, 25.0f, 10.0f);
    ASSERT_TRUE(a && b && Vista(galia, 12.0f, 12.0f));
    Trabar(a);
    Trabar(b);
    Contactos().Reconstruir();
    // The troops are 15 apart, so this is the second troop's cluster. A value other than the
    // default -1 shows that the field really goes through the file.
    Grupos()[1]->centurion = 7;
    // Dirties map 0 only. Map 1 stays clean, so the loop below covers both saved forms.
    Anillo();

    ASSERT_EQ(Pasar(&Contactos(), true), 0);
    const std::vector<char> grupos = LeerBytes();
    // Starts without an Init, so its active state and its world can come only from the load.
    CGruposContacto leidos;
    ASSERT_EQ(Pasar(&leidos, false), 0);
    EXPECT_TRUE(leidos.EstaActivo());
    EXPECT_EQ(leidos.DarMundo(), &mundo);
    ASSERT_EQ(leidos.DarGrupos().DarNumElementos(), 2);
    EXPECT_TRUE(leidos.EsCenturionAsignado(7));
    ASSERT_EQ(Pasar(&leidos, true), 0);
    EXPECT_EQ(LeerBytes(), grupos);

    // Map 0 is written in full, 1 + 4 + 4 + 900 = 909 bytes for 30 x 30 cells, and map 1 as a
    // single byte.
    for (int indice : {0, 1}) {
        SCOPED_TRACE(indice);
        ASSERT_EQ(Pasar(&Cobertura(indice), true), 0);
        const std::vector<char> mapa = LeerBytes();
        // A clean map is its dirty byte alone; a dirty one carries the size and every cell.
        EXPECT_EQ(mapa.size(), indice == 0 ? 1u + 8u + 30u * 30u : 1u);
        CSeguidorCeldas leido;
        ASSERT_EQ(Pasar(&leido, false), 0);
        EXPECT_TRUE(leido.EstaActivo());
        EXPECT_EQ(leido.DarValor(22.5f, 12.5f), Cobertura(indice).DarValor(22.5f, 12.5f));
        ASSERT_EQ(Pasar(&leido, true), 0);
        EXPECT_EQ(LeerBytes(), mapa);
    }
}

TEST_F(GruposContactoTest, ADamagedSaveFailsWithoutLeavingHalfAnObject) {
    CTropa* a = Vista(roma, 10.0f, 10.0f);
    ASSERT_TRUE(a && Vista(galia, 12.0f, 12.0f));
    Trabar(a);
    Contactos().Reconstruir();
    ASSERT_EQ(Pasar(&Contactos(), true), 0);
    const std::vector<char> grupos = LeerBytes();
    Anillo();
    ASSERT_EQ(Pasar(&Cobertura(0), true), 0);
    const std::vector<char> mapa = LeerBytes();

    // Each case damages one thing in a good save. Con32 gives a copy with the 32-bit word at that
    // offset replaced, so the original bytes serve every case.
    struct TCaso {
        const char* nombre;
        std::vector<char> bytes;
    };
    // Clusters: count, then index, centre, radius, member count (at 20), ids, enemy count.
    const TCaso casosGrupos[] = {
        {"a cluster count past the end", Con32(grupos, 0, 1000000)},
        {"a negative cluster count", Con32(grupos, 0, -1)},
        {"a member count past the end", Con32(grupos, 20, 1000000)},
        {"a centre that is no number", Con32(grupos, 8, 0x7FC00000)},
        {"cut in the enemies", std::vector<char>(grupos.begin(), grupos.end() - 10)},
    };
    // Counts must be checked against the bytes left before they are used. 0x7FC00000 is a float
    // NaN, for which every ordered comparison is false, so a plain test for too small or too large
    // would let it through.
    for (const TCaso& caso : casosGrupos) {
        SCOPED_TRACE(caso.nombre);
        EscribirBytes(caso.bytes);
        CGruposContacto leidos;
        EXPECT_EQ(Pasar(&leidos, false), 1);
        // The list must be empty even where the load fails late, as in the last case, when the
        // cluster's centre and members have already been read.
        EXPECT_EQ(leidos.DarGrupos().DarNumElementos(), 0);
    }
    // Coverage: dirty byte, width (at 1), height (at 5), cells.
    const TCaso casosMapa[] = {
        {"a width other than the area's", Con32(mapa, 1, 31)},
        {"a huge height", Con32(mapa, 5, 0x7FFFFFFF)},
        {"cut in the cells", std::vector<char>(mapa.begin(), mapa.end() - 1)},
        {"cut before the size", std::vector<char>(mapa.begin(), mapa.begin() + 3)},
    };
    // The width must match the area's 30. The huge height times 30 overflows 32 bits, so it has to
    // be rejected before any size is computed from it. The last case leaves only two of the
    // width's four bytes.
    for (const TCaso& caso : casosMapa) {
        SCOPED_TRACE(caso.nombre);
        EscribirBytes(caso.bytes);
        CSeguidorCeldas leido;
        EXPECT_EQ(Pasar(&leido, false), 1);
        EXPECT_FALSE(leido.EstaActivo());
        // The undamaged map holds 1 at this point, so 0 shows that no cell of the failed load can
        // be read.
        EXPECT_EQ(leido.DarValor(22.5f, 12.5f), 0);
    }
}

TEST_F(GruposContactoTest, TheAreaSavesItsMapsAndClustersAndBindsThemAgain) {
    CTropa* a = Vista(roma, 10.0f, 10.0f);
    ASSERT_TRUE(a && Vista(galia, 12.0f, 12.0f));
    Trabar(a);
    Contactos().Reconstruir();
    Anillo();
    ASSERT_EQ(Pasar(&area, true), 0);
    // Copied into memory now, because the second save below writes over the same file.
    const std::vector<char> primera = LeerBytes();

    CAreaCeldas leida;
    CContextoSerializacion contexto;
    // The loading area has had no Init, so the brain and the world are handed over through the
    // context.
    contexto.PonerCerebroIA(&cerebro);
    contexto.PonerMundo(&mundo);
    ASSERT_EQ(prueba::Pasar(ruta, false,
                            [&](CArchivo* archivo) { return leida.Serializar(archivo, &contexto); }),
              0);
    ASSERT_NE(leida.DarGruposContacto(), nullptr);
    // The clusters must point back to the area that loaded them, not to the one that was saved,
    // which is still alive here.
    EXPECT_EQ(leida.DarGruposContacto()->DarArea(), &leida);
    EXPECT_EQ(leida.DarGruposContacto()->DarGrupos().DarNumElementos(), 1);
    ASSERT_NE(leida.DarCobertura(0), nullptr);
    // The enemy at (12, 12) is about 10.5 away, between the radii 6 and 15, so the ring's 1 has
    // survived the load.
    EXPECT_EQ(leida.DarCobertura(0)->DarValor(22.5f, 12.5f), 1);
    ASSERT_EQ(prueba::Pasar(ruta, true,
                            [&](CArchivo* archivo) { return leida.Serializar(archivo, &contexto); }),
              0);
    EXPECT_EQ(LeerBytes(), primera);
}
