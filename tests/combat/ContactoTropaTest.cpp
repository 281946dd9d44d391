// Melee engagement between troops: the contact search and its lock, the charge's damage, the
// refusals of a lock, the opponent searches for one soldier, aggressors and contact records.
#include <gtest/gtest.h>

#include <vector>

#include "orders/Aleatorio.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/combat/MundoComportamientos.h"

namespace {

// Troops here are squares of soldiers placed by hand, so whether two of them touch can be worked
// out from their centres. Each square reaches half a unit to either side: centres 0.8 apart
// overlap by 0.2, while centres 1.0 apart only meet at the edge and do not count as touching.
class ContactoTropaTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        // The formation's outline follows its soldiers, laid by Cuadrar.
        armada.flags |= FLAG_DISTRIBUCION_DESORDENADA;
        tortuga.armaCuerpoCuerpo = &espada;
        // Read after the disordered distribution bit was added to armada above, so the testudo
        // carries that bit as well and its outline also follows the soldiers.
        tortuga.flags = armada.flags | FLAG_TORTUGA;
        tortuga.movilidad = armada.movilidad;
    }
    // A troop of n soldiers in a square one unit wide centred on (x, z), seen by every player.
    CTropa* Cuadro(CCivilizacion* civilizacion, float x, int n = 4, float z = 10.0f) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z), n,
                                         "SOLDADO", "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        tropa->PonerDefFormacion(&armada);
        tropa->PonerMascaraVisibilidad(0xFFFF);
        for (int i = 0; i < n; ++i) {
            CUnidad* unidad = Soldado(tropa, i);
            // Soldiers 0 and 1 take the corners with the lower z and 2 and 3 those with the
            // higher; even numbers stand at the lower x. From soldier 4 on the corners repeat, so
            // a troop of 30 has the same outline as one of 4.
            unidad->Colocar(x + static_cast<float>(i % 2) - 0.5f, z + (i % 4 < 2 ? -0.5f : 0.5f));
            unidad->PonerMascaraVisibilidad(0xFFFF);
        }
        // The corners have to be brought up to date after the soldiers are placed, because the
        // contact search works from the outline and would otherwise use the old one.
        tropa->ActualizarEsquinas();
        return tropa;
    }
    static CComportamientoTropa* De(const CTropa* tropa) { return tropa->DarComportamiento(); }
    static bool Trabada(const CTropa* tropa) {
        return (De(tropa)->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0;
    }
    static std::vector<int32_t> Vidas(CTropa* tropa) {
        std::vector<int32_t> vidas;
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            vidas.push_back(nodo->elemento->DarVida());
        }
        return vidas;
    }

    CDefFormacion tortuga;
};

TEST_F(ContactoTropaTest, TouchingEnemiesLockTogetherAndAThirdTroopLocksOntoALockedOne) {
    CTropa* romanos = Cuadro(roma, 10.0f);
    CTropa* galos = Cuadro(galia, 10.8f);
    // Only one side searches, yet both must end up locked and with each other as target.
    De(romanos)->BuscarContacto();
    EXPECT_TRUE(Trabada(romanos));
    EXPECT_TRUE(Trabada(galos));
    EXPECT_EQ(De(romanos)->DarIdObjetivoActual(), galos->DarHandle());
    EXPECT_EQ(De(galos)->DarIdObjetivoActual(), romanos->DarHandle());

    // This square reaches from 8.7 to 9.7. It overlaps the Romans, who begin at 9.5, but not the
    // Gauls, who begin at 10.3, so only one lock is possible.
    CTropa* otros = Cuadro(galia, 9.2f);
    De(otros)->BuscarContacto();
    EXPECT_TRUE(Trabada(otros));
    EXPECT_EQ(De(otros)->DarIdObjetivoActual(), romanos->DarHandle());
    // The locked pair stays as it was.
    EXPECT_EQ(De(romanos)->DarIdObjetivoActual(), galos->DarHandle());
}

TEST_F(ContactoTropaTest, TroopsApartOrAlliedDoNotLock) {
    CTropa* romanos = Cuadro(roma, 10.0f);
    // The edges meet at 10.5 without overlapping, which is not contact. The allied troop does
    // overlap, and there it is EsContactoValido that refuses.
    CTropa* lejanos = Cuadro(galia, 11.0f);
    CTropa* aliados = Cuadro(etruria, 10.8f);
    EXPECT_FALSE(De(romanos)->SeTocan(lejanos));
    EXPECT_TRUE(De(romanos)->SeTocan(aliados));
    EXPECT_FALSE(De(romanos)->EsContactoValido(aliados));
    De(romanos)->BuscarContacto();
    EXPECT_FALSE(Trabada(romanos));
    EXPECT_EQ(De(romanos)->DarIdObjetivoActual(), -1);
}

TEST_F(ContactoTropaTest, ALockIsRefusedForEachReason) {
    struct TCaso {
        const char* caso;
        // A plain function pointer, which the lambdas below can turn into because they capture
        // nothing. That is why the testudo is passed as an argument.
        void (*preparar)(CTropa* propia, CTropa* otra, const CDefFormacion* tortuga);
    };
    const TCaso casos[] = {
        {"a testudo", [](CTropa* p, CTropa*, const CDefFormacion* t) { p->PonerDefFormacion(t); }},
        {"facing a testudo",
         [](CTropa*, CTropa* o, const CDefFormacion* t) { o->PonerDefFormacion(t); }},
        {"already locked",
         [](CTropa* p, CTropa*, const CDefFormacion*) {
             CComportamientoTropa* c = p->DarComportamiento();
             c->PonerFlags(c->DarFlags() | FLAG_COMPORTAMIENTO_TRABADA);
         }},
        {"charging",
         [](CTropa* p, CTropa*, const CDefFormacion*) { p->PonerFlags(p->DarFlags() | 0x1000); }},
        {"an unseen enemy",
         [](CTropa*, CTropa* o, const CDefFormacion*) {
             for (auto* n = o->DarUnidades().DarCabeza(); n; n = n->siguiente) {
                 n->elemento->PonerMascaraVisibilidad(0);
             }
         }},
        {"running without hooking",
         [](CTropa* p, CTropa*, const CDefFormacion*) {
             // Changes the definition shared by all the troops of this type, not just this troop;
             // the end of the loop undoes it.
             const_cast<TDefUnidad*>(p->DarDefUnidad())->flags2 |= FLAG_NO_ENGANCHAR_EN_CARRERA;
             p->PonerFlags(p->DarFlags() | FLAG_TROPA_CORRIENDO);
         }},
        {"hidden and still",
         [](CTropa*, CTropa* o, const CDefFormacion*) {
             o->PonerFlags(o->DarFlags() | FLAG_TROPA_OCULTA_BOSQUE);
         }},
    };
    // Each case gets a strip of its own, 4 further along. The squares are 1 wide, so troops left
    // from earlier cases are out of contact.
    float z = 2.0f;
    for (const TCaso& caso : casos) {
        CTropa* romanos = Cuadro(roma, 10.0f, 4, z);
        CTropa* galos = Cuadro(galia, 10.8f, 4, z);
        z += 4.0f;
        // The same pair has to be able to lock before the change, so the refusal that follows can
        // only come from what preparar did.
        EXPECT_TRUE(De(romanos)->PuedeTrabarseCon(galos)) << caso.caso;
        caso.preparar(romanos, galos, &tortuga);
        EXPECT_FALSE(De(romanos)->PuedeTrabarseCon(galos)) << caso.caso;
        // Clears the flag that the "running without hooking" case put on the shared type.
        // Otherwise it would still be there for the cases after it.
        soldado->flags2 = 0;
    }
}

TEST_F(ContactoTropaTest, FromCarriersOnlyTroopsBehindTheFirstTwoOfEachFightHandToHand) {
    TDefUnidad* tipoTorre = CDefinicionesTropaPrueba::Unidad("TORRE", "TORRE_ASALTO", -1, "CUADRO");
    tipoTorre->flags |= FLAG_CONTENEDOR;
    tipoTorre->maxTropas = 3;
    // Each side's tower holds three troops, in boarding order.
    std::vector<CTropa*> dentro[2];
    CCivilizacion* bandos[2] = {roma, galia};
    for (int lado = 0; lado < 2; ++lado) {
        const float x = 10.0f + static_cast<float>(lado);
        CTropa* torre = mundo.CrearTropa(bandos[lado], 0.0f, CrearVector3(x, 0.0f, 20.0f), 1,
                                         "TORRE", "CUADRO", false);
        ASSERT_NE(torre, nullptr);
        ASSERT_NE(torre->DarOcupacion(), nullptr);
        for (int i = 0; i < 3; ++i) {
            // The position in dentro is the boarding order: index 0 went in first and index 2
            // last.
            dentro[lado].push_back(Cuadro(bandos[lado], x, 4, 20.0f));
            torre->DarOcupacion()->MeterTropa(dentro[lado].back(), false);
        }
    }
    const CTropa* fuera = Cuadro(galia, 10.8f, 4, 20.0f);
    struct TCaso {
        const char* caso;
        const CTropa* propia;
        const CTropa* otra;
        bool valido;
    };
    // Only the pair with index 2 on both sides may fight. Each of the other cases spoils one side,
    // with a troop among the first two of its carrier or with one that is in no carrier at all.
    const TCaso casos[] = {
        {"both third in their carriers", dentro[0][2], dentro[1][2], true},
        {"this one its carrier's first", dentro[0][0], dentro[1][2], false},
        {"this one its carrier's second", dentro[0][1], dentro[1][2], false},
        {"the other one its carrier's first", dentro[0][2], dentro[1][0], false},
        {"the other one on the ground", dentro[0][2], fuera, false},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(De(caso.propia)->EsContactoValido(caso.otra), caso.valido) << caso.caso;
    }
}

TEST_F(ContactoTropaTest, AChargeHurtsEverySoldierOfTheTroopItRunsInto) {
    struct TCaso {
        int propias;
        int suyas;
        int32_t danyoCarrera;
        int32_t danyo;
    };
    // (hurt x own soldiers) / their soldiers, truncated, plus 1.
    const TCaso casos[] = {{20, 30, 3, 3}, {4, 4, 3, 4}, {4, 30, 3, 1}};
    soldado->flags2 = FLAG_DANYAR_EN_CARRERA;
    // Room in the formation for the troops of the cases.
    const_cast<CDefFormacion*>(BuscarDefFormacion("CUADRO"))->maximoUnidades = 30;
    float z = 4.0f;
    for (const TCaso& caso : casos) {
        soldado->danyoCarrera = caso.danyoCarrera;
        CTropa* jinetes = Cuadro(roma, 10.0f, caso.propias, z);
        CTropa* galos = Cuadro(galia, 10.8f, caso.suyas, z);
        z += 8.0f;
        // A testudo refuses the lock; the charge still lands.
        galos->PonerDefFormacion(&tortuga);
        jinetes->PonerFlags(jinetes->DarFlags() | FLAG_TROPA_CORRIENDO);
        De(jinetes)->BuscarContacto();
        EXPECT_FALSE(Trabada(jinetes));
        // These soldiers start with 10 hit points, so the first case leaves all thirty with 7.
        // Comparing the whole list also shows that nobody was skipped.
        EXPECT_EQ(Vidas(galos), std::vector<int32_t>(caso.suyas, 10 - caso.danyo)) << caso.propias;
        EXPECT_NE(galos->DarFlags() & FLAG_TROPA_CON_BAJAS, 0u);
    }
}

// --- opponents ---

class RivalesTest : public ContactoTropaTest {
protected:
    void SetUp() override {
        ContactoTropaTest::SetUp();
        romanos = Cuadro(roma, 10.0f);
        galos = Cuadro(galia, 12.0f);
        // Stands at (10.5, 9.5). The squared distances to soldiers 0, 1, 2 and 3 of galos are 1,
        // 4, 2 and 5, and the choices expected below follow from them.
        atacante = Soldado(romanos, 1);
    }
    // The number of draws between two states of the generator; -1 past 100.
    static int Tiradas(uint32_t desde, uint32_t hasta) {
        // Steps the generator forward from the first state until it reaches the second; the number
        // of steps is the number of draws made in between. Equal states give 0.
        for (int n = 0; n <= 100; ++n) {
            if (desde == hasta) {
                return n;
            }
            desde = SiguienteSemillaAleatorio(desde);
        }
        return -1;
    }
    // The soldier gets that many attackers (enemy soldiers' ids).
    void Atacantes(CUnidad* unidad, int n) {
        // The attackers are the first n soldiers of romanos, so n can be at most 4.
        for (int i = 0; i < n; ++i) {
            unidad->DarComportamiento()->AnyadirAtacante(Soldado(romanos, i));
        }
    }

    CTropa* romanos = nullptr;
    CTropa* galos = nullptr;
    CUnidad* atacante = nullptr;
};

TEST_F(RivalesTest, TheFewestAttackedSearchDrawsOncePerEligibleSoldierWhateverTheShare) {
    Soldado(galos, 3)->PonerVida(0);
    for (const float proporcion : {15.0f, 0.0f, 100.0f}) {
        const uint32_t antes = DarSemillaAleatorio();
        CUnidad* rival = nullptr;
        float distancia2 = 0.0f;
        De(romanos)->ElegirRivalMenosAtacado(atacante, galos->DarHandle(), false, proporcion,
                                             false, &rival, &distancia2, true);
        // One of the four soldiers is dead, which leaves three draws. A share of 0 or 100 must not
        // save any of them, or the generator would run differently depending on the share.
        EXPECT_EQ(Tiradas(antes, DarSemillaAleatorio()), 3) << proporcion;
    }
}

TEST_F(RivalesTest, TheFewestAttackedSoldierWinsAndTheNearestOfEquals) {
    // Soldiers 0 and 2 stand nearer the attacker (x 10.5) than 1 and 3.
    struct TCaso {
        const char* caso;
        std::vector<int> atacantes;
        int esperado;
    };
    // In the second case soldiers 1 and 3 are both free and 1 wins by distance, 4 against 5
    // squared. In the third, soldier 3 is the farthest but the only one free, so the attacker
    // count comes before the distance.
    const TCaso casos[] = {
        {"all free: the nearest, the first of equals", {0, 0, 0, 0}, 0},
        {"the nearer ones attacked", {2, 0, 1, 0}, 1},
        {"one free far away", {1, 1, 1, 0}, 3},
    };
    for (const TCaso& caso : casos) {
        for (int i = 0; i < 4; ++i) {
            CComportamientoUnidad* suyo = Soldado(galos, i)->DarComportamiento();
            suyo->AnyadirAtacante(nullptr);
            Atacantes(Soldado(galos, i), caso.atacantes[i]);
        }
        CUnidad* rival = nullptr;
        float distancia2 = 0.0f;
        // No seed is set in this test, so the soldier chosen with a share of 0 must not depend on
        // the draws that the search still makes.
        EXPECT_TRUE(De(romanos)->ElegirRivalMenosAtacado(atacante, galos->DarHandle(), false, 0.0f,
                                                         false, &rival, &distancia2, true))
            << caso.caso;
        EXPECT_EQ(rival, Soldado(galos, caso.esperado)) << caso.caso;
    }
}

TEST_F(RivalesTest, ATestudoIsAttackedOnlyOnItsEdge) {
    // 26 soldiers in a testudo's table: four rows of three shared places and six in reserve;
    // rows 1 and 2 have an inner place.
    const_cast<CDefFormacion*>(BuscarDefFormacion("CUADRO"))->maximoUnidades = 30;
    CDefFormacion tabla;
    tabla.armaCuerpoCuerpo = &espada;
    tabla.flags = FLAG_TORTUGA | FLAG_MOVIBLE;
    tabla.tortuga = true;
    tabla.amplitudC = 1.0f;
    tabla.amplitudF = 1.0f;
    CTropa* tortugas = Cuadro(galia, 12.0f, 26, 20.0f);
    // The rows come first, then the places in them, and only then can the loop below find the
    // inner soldier by row and column.
    tortugas->CrearFilas(&tabla);
    tortugas->AsignarPuestos();
    tortugas->PonerDefFormacion(&tabla);
    ASSERT_EQ(tortugas->DarNumFilas(), 4);
    CUnidad* interior = nullptr;
    for (auto* nodo = tortugas->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        // Puts everybody 4 away from the attacker. The inner soldier is then moved to a distance
        // of 1, so any search that lets it in has to pick it.
        unidad->Colocar(14.0f, 20.0f);
        if (unidad->DarFila() == 1 && unidad->DarColumna() == 1) {
            interior = unidad;
        }
    }
    ASSERT_NE(interior, nullptr);
    // The inner soldier stands nearest to the attacker.
    interior->Colocar(11.0f, 20.0f);
    atacante->Colocar(10.0f, 20.0f);
    const int32_t id = tortugas->DarHandle();
    CUnidad* rival = nullptr;
    float distancia2 = 0.0f;
    // Here the third argument is false and the inner soldier wins. The next call differs only in
    // passing true, which limits the choice to the edge.
    ASSERT_TRUE(De(romanos)->ElegirRivalMenosAtacado(atacante, id, false, 0.0f, false, &rival,
                                                     &distancia2, true));
    EXPECT_EQ(rival, interior) << "without the edge rule";
    ASSERT_TRUE(De(romanos)->ElegirRivalMenosAtacado(atacante, id, true, 0.0f, false, &rival,
                                                     &distancia2, true));
    EXPECT_NE(rival->DarFila(), -1) << "a soldier in reserve stands inside";
    EXPECT_NE(rival, interior) << "the edge only";
    // This search has no argument for the edge, yet it has to pass over the nearest soldier in the
    // same way.
    ASSERT_TRUE(De(romanos)->ElegirRivalMasCercano(atacante, id, 0.0f, false, &rival,
                                                   &distancia2));
    EXPECT_NE(rival->DarFila(), -1);
    EXPECT_NE(rival, interior) << "the nearest search keeps to the edge";
}

TEST_F(RivalesTest, TheNearestSearchKeepsTheNearestVisibleLivingSoldier) {
    CUnidad* rival = nullptr;
    float distancia2 = 0.0f;
    // Takes out the two nearest soldiers for different reasons, one dead and one unseen. Of the
    // two left, soldier 1 is nearer than soldier 3.
    Soldado(galos, 0)->PonerVida(0);
    Soldado(galos, 2)->PonerMascaraVisibilidad(0);
    ASSERT_TRUE(De(romanos)->ElegirRivalMasCercano(atacante, galos->DarHandle(), 0.0f, false,
                                                   &rival, &distancia2));
    EXPECT_EQ(rival, Soldado(galos, 1));
    EXPECT_FLOAT_EQ(distancia2, 4.0f);
    // A bound that the nearest soldier does not beat finds nothing.
    EXPECT_FALSE(De(romanos)->ElegirRivalMasCercano(atacante, galos->DarHandle(), 4.0f, false,
                                                    &rival, &distancia2));
    // The bound is a squared distance and has to be beaten strictly: soldier 1 lies at exactly 4.
    // After a failed search the outputs are reset to null and -1, so the values of the earlier
    // call do not linger.
    EXPECT_EQ(rival, nullptr);
    EXPECT_EQ(distancia2, -1.0f);
}

TEST_F(RivalesTest, AroundTheTroopATroopThatYieldsNothingEndsTheNearestSearch) {
    // All its soldiers die below, but the troop itself stays and can still be listed as an
    // attacker.
    CTropa* vacios = Cuadro(galia, 14.0f);
    for (auto* nodo = vacios->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerVida(0);
    }
    // A defensive troop looks at the troops that attack it, in their order.
    struct TCaso {
        const char* caso;
        std::vector<CTropa*> atacantes;
        bool encontrado;
    };
    // The same two troops in both orders. The nearest search gives up at the first troop with
    // nobody to fight, so having vacios in front hides the living soldiers of galos.
    const TCaso casos[] = {
        {"the soldiers' troop first", {galos, vacios}, true},
        {"after a troop without soldiers to fight", {vacios, galos}, false},
    };
    for (const TCaso& caso : casos) {
        // The null call empties the list before each case. Without it galos would still be in
        // front from the first case and the second would find an opponent.
        De(romanos)->AnyadirAtacante(nullptr);
        for (CTropa* t : caso.atacantes) {
            De(romanos)->AnyadirAtacante(t);
        }
        CUnidad* rival = nullptr;
        float distancia2 = 0.0f;
        EXPECT_EQ(De(romanos)->ElegirRivalMasCercanoAlrededor(atacante, false, &rival, &distancia2),
                  caso.encontrado)
            << caso.caso;
        EXPECT_EQ(rival != nullptr, caso.encontrado) << caso.caso;
        // The fewest-attacked search goes on past such a troop.
        EXPECT_TRUE(De(romanos)->ElegirRivalMenosAtacadoAlrededor(atacante, false, 0.0f, false,
                                                                  &rival, &distancia2))
            << caso.caso;
        EXPECT_EQ(rival ? rival->DarTropa() : nullptr, galos) << caso.caso;
    }
}

// --- memories ---

TEST_F(ContactoTropaTest, AnAggressorThatKeepsAttackingStaysAndOneThatStopsGoesAfter45Ticks) {
    CTropa* romanos = Cuadro(roma, 10.0f);
    CTropa* galos = Cuadro(galia, 14.0f);
    CTropa* otros = Cuadro(galia, 18.0f);
    CComportamientoTropa* c = De(romanos);
    c->AnotarAgresor(galos->DarHandle());
    c->AnotarAgresor(otros->DarHandle());
    // Of the two aggressors only this one is also attacking now, and that is the one difference
    // between them when the ageing reaches its limit.
    c->AnyadirAtacante(galos);
    // One step short of the limit, to show that neither record goes early; the single call after
    // the check is the 45th.
    for (int i = 0; i < 44; ++i) {
        c->EnvejecerAgresores();
    }
    EXPECT_EQ(c->DarAgresores().DarNumElementos(), 2);
    c->EnvejecerAgresores();
    ASSERT_EQ(c->DarAgresores().DarNumElementos(), 1);
    EXPECT_EQ(c->DarAgresores().DarCabeza()->elemento->idTropa, galos->DarHandle());
    // The count of the troop that keeps attacking rises like the other's. Reaching 45 drops a
    // record only when its troop is no longer attacking.
    EXPECT_EQ(c->DarAgresores().DarCabeza()->elemento->cuenta, 45);
    // A hit again brings a dropped one back, in a reused record at the tail.
    c->AnotarAgresor(otros->DarHandle());
    ASSERT_EQ(c->DarAgresores().DarNumElementos(), 2);
    EXPECT_EQ(c->DarAgresores().DarCola()->elemento->idTropa, otros->DarHandle());
}

TEST_F(ContactoTropaTest, ContactRecordsListEachAttackingSoldierAndEmptyRecordsAreReused) {
    CComportamientoTropa* c = De(Cuadro(roma, 10.0f));
    c->AnotarContacto(101, 7);
    c->AnotarContacto(102, 7);
    // The same soldier a second time is kept as a second entry, so troop 7 ends up with three ids,
    // not two.
    c->AnotarContacto(101, 7);
    c->AnotarContacto(201, 8);
    ASSERT_EQ(c->DarContactos().DarNumElementos(), 2);
    // Kept to the end of the test: the address shows later whether the record is used again for
    // another troop.
    const TContactoTropa* siete = c->DarContactos()[0];
    EXPECT_EQ(siete->idTropa, 7);
    EXPECT_EQ(siete->unidades.DarNumElementos(), 3);
    // The first occurrence goes, the last id taking its place.
    c->QuitarContacto(101, 7);
    // From 101, 102, 101 the first entry goes and the last one fills its place, leaving 101, 102.
    // Order is not kept in general, so nobody should hold on to an index across a removal.
    EXPECT_EQ(siete->unidades[0], 101);
    EXPECT_EQ(siete->unidades[1], 102);
    c->QuitarContacto(101, 7);
    c->QuitarContacto(102, 7);
    // The last id of troop 7 took its record out of the list, and the record of troop 8 moved up
    // to index 0.
    ASSERT_EQ(c->DarContactos().DarNumElementos(), 1);
    EXPECT_EQ(c->DarContactos()[0]->idTropa, 8);
    // The emptied record serves the next troop.
    c->AnotarContacto(301, 9);
    EXPECT_EQ(c->DarContactos()[1], siete);
    EXPECT_EQ(siete->idTropa, 9);
    EXPECT_EQ(siete->unidades.DarNumElementos(), 1);
    // An unknown soldier or troop changes nothing.
    c->QuitarContacto(999, 8);
    // Soldier 201 is on record, but under troop 8; with the wrong troop the call must not go
    // looking for it elsewhere.
    c->QuitarContacto(201, 5);
    EXPECT_EQ(c->DarContactos()[0]->unidades.DarNumElementos(), 1);
}

}  // namespace
