// The second levy in play: in the sample battle at the ford, replayed from the sequence the sample
// data keeps, every kind of the peoples' later packs that the battle fields fights with the troop
// and soldier classes and the body of its base, and does what its base is for: the slingers sling
// stones, the mounted archers, the Parthians and the hunters shoot, the scorpion looses its bolts,
// and the gladiators, the first centurion, the swordsmen, the war wolves, the pharaoh's guard and
// the chariots (whose body strikes only when locked in close combat) strike. Two runs give the
// same world. The pharaoh's guard, struck by the Gauls who cross, closes ranks and loses far less
// life than in the same battle without that defence. The Egyptian lancers raise their spears under
// the Germanic hunters' arrows and lose less life than without the raised spears' defence; the
// Parthians turned to the parting shot shoot into the ford as they ride past it.
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "combat/Comportamiento.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/Definiciones.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "tests/app/SumaMundo.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/NombresInternos.h"

namespace {

using batalla_muestra::CPartidaBatalla;

// Steps watched from the start: the sides meet across the ford in about ten seconds, and every
// kind has fought for twenty more.
constexpr int kPasos = 450;
// The light infantry's troop class: the wolves' soldiers fight as light infantry, and it is the
// troop's class that finds each of them an enemy to fight.
constexpr int32_t kTropaInfanteriaLigera = 10;
constexpr int32_t kNoMirar = -1;

// What a kind is for: blows begun, or projectiles loosed.
enum class EPaso { Golpes, Tiros };

// A troop of the battle, the classes its base gives it and its soldiers, and how many times at
// least its defining step runs in the window: about a third of what it runs in the recorded game.
struct TClase {
    const char* bando;
    const char* tropa;
    const char* base;
    int32_t comportamientoTropa;
    int32_t comportamientoUnidad;  // kNoMirar: a machine's crew, whatever its place
    int32_t cuerpo;
    EPaso paso;
    int32_t minimo;
    int32_t tipoProyectil = -1;  // the kind of projectile its shots must be, when it matters
};

const TClase kClases[] = {
    {"Romanos", "Honderos", "HONDERO", 1, 24, 18, EPaso::Tiros, 12, TIPO_PIEDRA_HONDERO},
    {"Romanos", "SagitariosEquites", "CABALLERIA_ARQUERA", 1, 18, 4, EPaso::Tiros, 12},
    {"Romanos", "Partos", "CABALLERIA_PARTHA", 7, 21, 6, EPaso::Tiros, 16},
    {"Romanos", "Escorpion", "BALLESTA_MOVIL", 2, kNoMirar, kNoMirar, EPaso::Tiros, 2,
     TIPO_FLECHA_BALLESTA},
    {"Barbaros", "Cazadores", "CAZADOR", 4, 18, 10, EPaso::Tiros, 16},
    {"Romanos", "Gladiadores", "GLADIADOR", 10, 25, 16, EPaso::Golpes, 4},
    {"Romanos", "Primipilo", "CENTURION_A_PIE", 5, 19, 11, EPaso::Golpes, 3},
    {"Romanos", "Guardia", "PIQUERO_ELITE", 12, 28, 19, EPaso::Golpes, 16},
    {"Romanos", "Carros", "CUADRIGA", 8, 22, 14, EPaso::Golpes, 3},
    {"Barbaros", "Espadones", "GALO_ESPADON", 10, 23, 19, EPaso::Golpes, 10},
    {"Barbaros", "Lobos", "LOBO", kTropaInfanteriaLigera, 25, 21, EPaso::Golpes, 2},
};
constexpr size_t kNumClases = std::size(kClases);

// What one run showed of each kind, by the table's order.
struct TVista {
    int32_t ajenos[kNumClases] = {};    // troop and soldier steps of another class or body
    int32_t pasos[kNumClases] = {};     // blows begun or projectiles loosed
    int32_t otroTiro[kNumClases] = {};  // projectiles of another kind than the base's
    uint64_t suma = 0;
};

bool Es(const char* base, const TDefUnidad* tipo) {
    return tipo && tipo->base && std::string(tipo->base) == base;
}

class RecorridoSegundaLevaTest : public ::testing::Test {
protected:
    // Plays the recorded battle for the window, the troops found by their ids on every step.
    TVista Jugar() {
        TVista vista;
        CPartidaBatalla partida;
        EXPECT_EQ(partida.Reproducir(), 0);
        int32_t ids[kNumClases];
        for (size_t i = 0; i < kNumClases; i++) {
            const CTropa* tropa = partida.BuscarTropa(kClases[i].bando, kClases[i].tropa);
            EXPECT_NE(tropa, nullptr) << kClases[i].tropa;
            EXPECT_TRUE(tropa && Es(kClases[i].base, tropa->DarDefUnidad())) << kClases[i].tropa;
            ids[i] = tropa ? tropa->DarHandle() : -1;
        }
        for (int paso = 0; paso < kPasos; paso++) {
            partida.Paso();
            Mirar(partida.Mundo(), ids, &vista);
        }
        vista.suma = suma_mundo::Suma(partida.Mundo());
        return vista;
    }

    static CTropa* Tropa(CMundo& mundo, int32_t id) {
        CEnte* ente = id == -1 ? nullptr : mundo.DarTablaEntes().BuscarHandle(id);
        return ente ? ente->ComoTropa() : nullptr;
    }

    void Mirar(CMundo& mundo, const int32_t (&ids)[kNumClases], TVista* vista) {
        for (size_t i = 0; i < kNumClases; i++) {
            const TClase& clase = kClases[i];
            const CTropa* tropa = Tropa(mundo, ids[i]);
            if (!tropa) {
                continue;
            }
            const CComportamientoTropa* suyo = tropa->DarComportamiento();
            vista->ajenos[i] +=
                suyo && suyo->DarTipoComportamientoTropa() == clase.comportamientoTropa ? 0 : 1;
            for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
                MirarSoldado(*u->elemento, i, vista);
            }
        }
        ContarTiros(mundo, ids, vista);
    }

    void MirarSoldado(const CUnidad& unidad, size_t i, TVista* vista) {
        const TClase& clase = kClases[i];
        const CCuerpoUnidad* cuerpo = unidad.DarCuerpo();
        if (clase.comportamientoUnidad != kNoMirar) {
            const CComportamientoUnidad* suyo = unidad.DarComportamiento();
            const bool propio = suyo &&
                                suyo->DarTipoComportamientoUnidad() == clase.comportamientoUnidad &&
                                cuerpo && cuerpo->DarTipoCuerpo() == clase.cuerpo;
            vista->ajenos[i] += propio ? 0 : 1;
        }
        if (clase.paso != EPaso::Golpes) {
            return;
        }
        const bool golpea = cuerpo && cuerpo->DarEstado() == ESTADO_CUERPO_ATACAR;
        bool& antes = golpeando[unidad.DarHandle()];
        vista->pasos[i] += golpea && !antes ? 1 : 0;
        antes = golpea;
    }

    // Each projectile in flight is counted once, for the troop that loosed it.
    void ContarTiros(CMundo& mundo, const int32_t (&ids)[kNumClases], TVista* vista) {
        for (auto* n = mundo.DarProyectilesVolando().DarCabeza(); n; n = n->siguiente) {
            const CProyectil* proyectil = mundo.DarIndiceProyectiles().Buscar(n->elemento);
            if (!proyectil || !vistos.insert(proyectil->DarId()).second) {
                continue;
            }
            for (size_t i = 0; i < kNumClases; i++) {
                if (kClases[i].paso != EPaso::Tiros || proyectil->DarIdTropa() != ids[i]) {
                    continue;
                }
                vista->pasos[i]++;
                const TDefProyectil* definicion = proyectil->DarDefinicion();
                const bool otro = kClases[i].tipoProyectil != -1 &&
                                  (!definicion || definicion->tipo != kClases[i].tipoProyectil);
                vista->otroTiro[i] += otro ? 1 : 0;
            }
        }
    }

    std::map<int32_t, bool> golpeando;  // by soldier id, on the last step
    std::set<int32_t> vistos;           // projectile ids already counted

    CRaizMisionMuestra raiz{"recorrido_segunda_leva",
                            {"Misiones/Batalla/Vado.MSS", "Misiones/Batalla/Vado.scr",
                             "Misiones/Batalla/Vado.sec"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

TEST_F(RecorridoSegundaLevaTest, EveryKindOfTheSecondLevyFightsAsItsBaseDoesAlikeInTwoRuns) {
    const TVista vista = Jugar();
    for (size_t i = 0; i < kNumClases; i++) {
        const TClase& clase = kClases[i];
        EXPECT_EQ(vista.ajenos[i], 0) << clase.tropa << " fought or was drawn as another kind";
        EXPECT_GE(vista.pasos[i], clase.minimo)
            << clase.tropa << (clase.paso == EPaso::Golpes ? " struck" : " shot") << " too seldom";
        EXPECT_EQ(vista.otroTiro[i], 0) << clase.tropa << " loosed another kind of projectile";
    }
    EXPECT_TRUE(escritorio.cajas.empty()) << escritorio.cajas.front().texto;
    golpeando.clear();
    vistos.clear();
    const TVista otra = Jugar();
    EXPECT_EQ(otra.suma, vista.suma);
    for (size_t i = 0; i < kNumClases; i++) {
        EXPECT_EQ(otra.pasos[i], vista.pasos[i]) << kClases[i].tropa;
    }
}

// Steps a war wolf may stand at an enemy soldier before one of the pack bites: a step or two to
// turn and leap, and a margin.
constexpr int kPasosHastaMorder = 20;
// A wolf this close to an enemy soldier is at it (the soldiers' width is 0.5).
constexpr float kContacto = 1.5f;

// Whether a soldier of the troop passes the test.
template <typename F>
bool Alguno(const CTropa& tropa, F prueba) {
    for (auto* u = tropa.DarUnidades().DarCabeza(); u; u = u->siguiente) {
        if (prueba(*u->elemento)) {
            return true;
        }
    }
    return false;
}

bool Junto(const CUnidad& a, const CUnidad& b) {
    const float dx = a.DarPosicion2D().x - b.DarPosicion2D().x;
    const float dz = a.DarPosicion2D().z - b.DarPosicion2D().z;
    return dx * dx + dz * dz < kContacto * kContacto;
}

// Whether a wolf of the pack stands at a soldier of the Romans.
bool EnContacto(CMundo& mundo, const CTropa& manada) {
    CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
    for (auto* t = romanos ? romanos->DarTropas().DarCabeza() : nullptr; t; t = t->siguiente) {
        for (auto* r = t->elemento->DarUnidades().DarCabeza(); r; r = r->siguiente) {
            const CUnidad* romano = r->elemento;
            if (romano->DarVida() > 0 && Alguno(manada, [&](const CUnidad& lobo) {
                    return lobo.DarVida() > 0 && Junto(lobo, *romano);
                })) {
                return true;
            }
        }
    }
    return false;
}

// The war wolves run across the ford at the Romans; the pack bites the first soldiers it reaches
// then, not only once those turn on it.
TEST_F(RecorridoSegundaLevaTest, TheWarWolvesBiteTheRomansAsSoonAsTheyReachThem) {
    CPartidaBatalla partida;
    ASSERT_EQ(partida.Reproducir(), 0);
    const CTropa* lobos = partida.BuscarTropa("Barbaros", "Lobos");
    ASSERT_TRUE(lobos);
    const int32_t id = lobos->DarHandle();
    int contacto = -1;
    int mordisco = -1;
    for (int paso = 0; paso < kPasos && mordisco == -1; paso++) {
        partida.Paso();
        const CTropa* manada = Tropa(partida.Mundo(), id);
        if (!manada) {
            break;
        }
        contacto = contacto == -1 && EnContacto(partida.Mundo(), *manada) ? paso : contacto;
        const bool muerde = Alguno(*manada, [](const CUnidad& lobo) {
            return lobo.DarCuerpo() && lobo.DarCuerpo()->DarEstado() == ESTADO_CUERPO_ATACAR;
        });
        mordisco = muerde ? paso : -1;
    }
    ASSERT_NE(contacto, -1) << "the wolves never reached a Roman";
    ASSERT_NE(mordisco, -1) << "the wolves never bit";
    EXPECT_LE(mordisco - contacto, kPasosHastaMorder)
        << "at the Romans from step " << contacto << ", first bite at step " << mordisco;
}

// The pharaoh's guard in the recorded battle: the hit points its soldiers lose over the window, a
// dead soldier's last ones included, and the soldier-steps spent under an enemy's blows.
struct TGuardia {
    int32_t perdida = 0;
    int32_t acosados = 0;
};

// Steps of the recorded battle in which the Gauls come over the ford at the guard and strike it.
constexpr int kPasosGuardia = 420;

// The Gauls who cross the ford strike the pharaoh's guard by the bank; closing ranks under their
// blows, the guard loses far less life than the same battle with that defence taken away.
TEST_F(RecorridoSegundaLevaTest, ThePharaohsGuardStruckAtTheFordLosesLessLifeClosingRanks) {
    const auto jugar = [&] {
        TGuardia guardia;
        CPartidaBatalla partida;
        EXPECT_EQ(partida.Reproducir(), 0);
        const CTropa* tropa = partida.BuscarTropa("Romanos", "Guardia");
        EXPECT_TRUE(tropa);
        const int32_t id = tropa ? tropa->DarHandle() : -1;
        std::map<int32_t, int32_t> vidas;
        for (int paso = 0; paso < kPasosGuardia; paso++) {
            partida.Paso();
            std::map<int32_t, int32_t> ahora;
            if (const CTropa* t = Tropa(partida.Mundo(), id)) {
                for (auto* u = t->DarUnidades().DarCabeza(); u; u = u->siguiente) {
                    ahora[u->elemento->DarHandle()] = u->elemento->DarVida();
                    const CComportamientoUnidad* suyo = u->elemento->DarComportamiento();
                    guardia.acosados += suyo && suyo->DarNumAtacantes() > 0 ? 1 : 0;
                }
            }
            for (const auto& [soldado, vida] : vidas) {
                const auto sigue = ahora.find(soldado);
                guardia.perdida += vida - (sigue == ahora.end() ? 0 : std::min(vida, sigue->second));
            }
            vidas = ahora;
        }
        return guardia;
    };
    const TGuardia con = jugar();
    // The same battle with every blow landing whole.
    auto* defensa =
        const_cast<TDefHabilidad*>(BuscarDefHabilidad(NombreInterno("DEFENSA_INFERIORIDAD")));
    ASSERT_TRUE(defensa);
    std::vector<float> guardados;
    for (int i = 0; i < defensa->modificadores.DarNumElementos(); i++) {
        guardados.push_back(defensa->modificadores[i]);
        defensa->modificadores[i] = 1.0f;
    }
    const TGuardia sin = jugar();
    for (size_t i = 0; i < guardados.size(); i++) {
        defensa->modificadores[static_cast<int>(i)] = guardados[i];
    }
    EXPECT_GT(con.acosados, 0) << "no Gaul struck the guard";
    // About 30 without it: the hunters on the far bank shoot at the lancers, not at the guard.
    EXPECT_GE(sin.perdida, 25) << "without its defence the guard was hardly hurt";
    EXPECT_LT(con.perdida * 2, sin.perdida) << "closing ranks saved the guard no life";
}

// Steps of the recorded battle until the Germanic hunters, who loose at the Egyptian lancers from
// the far bank of the ford, have fallen.
constexpr int kPasosFlechas = 220;

// The lancers in the recorded battle over that window: the life they lose, the steps they hold a
// raised-weapons formation, and the arrows the hunters loose.
struct TLanceros {
    int32_t perdida = 0;
    int32_t levantadas = 0;
    int32_t flechas = 0;
};

// The Germanic hunters come down to the ford and loose at the lancers across the river; the
// lancers have raised their spears, and the arrows take far less life from them than in the same battle with the raised
// spears' defence taken away.
TEST_F(RecorridoSegundaLevaTest, TheEgyptianLancersRaiseTheirSpearsUnderTheArrowsAndLoseLessLife) {
    const auto jugar = [&] {
        TLanceros lanceros;
        CPartidaBatalla partida;
        EXPECT_EQ(partida.Reproducir(), 0);
        const CTropa* tropa = partida.BuscarTropa("Romanos", "Lanceros");
        const CTropa* arqueros = partida.BuscarTropa("Barbaros", "Cazadores");
        EXPECT_TRUE(tropa && arqueros);
        const int32_t id = tropa ? tropa->DarHandle() : -1;
        const int32_t idArqueros = arqueros ? arqueros->DarHandle() : -1;
        const int32_t vida = tropa ? tropa->DarVida() : 0;
        std::set<int32_t> flechas;
        for (int paso = 0; paso < kPasosFlechas; paso++) {
            partida.Paso();
            const CTropa* t = Tropa(partida.Mundo(), id);
            lanceros.perdida = vida - (t ? t->DarVida() : 0);
            const CDefFormacion* formacion = t ? t->DarFormacion() : nullptr;
            lanceros.levantadas +=
                formacion && (formacion->flags & FLAG_ARMAS_LEVANTADAS) != 0 ? 1 : 0;
            CMundo& mundo = partida.Mundo();
            for (auto* n = mundo.DarProyectilesVolando().DarCabeza(); n; n = n->siguiente) {
                const CProyectil* p = mundo.DarIndiceProyectiles().Buscar(n->elemento);
                if (p && p->DarIdTropa() == idArqueros) {
                    flechas.insert(p->DarId());
                }
            }
        }
        lanceros.flechas = static_cast<int32_t>(flechas.size());
        return lanceros;
    };
    const TLanceros con = jugar();
    // The same battle with the raised spears' defence against arrows taken away.
    CDefFormacion* levantadas = BuscarDefFormacion("LANCERO_EGIPCIO_LANZAS_LEVANTADAS");
    ASSERT_TRUE(levantadas && levantadas->bonificacionDefensa);
    const int32_t guardada = levantadas->bonificacionDefensa->proyectil;
    levantadas->bonificacionDefensa->proyectil = 0;
    const TLanceros sin = jugar();
    levantadas->bonificacionDefensa->proyectil = guardada;
    EXPECT_GE(con.levantadas, kPasosFlechas - 5) << "the lancers never raised their spears";
    // About 50 arrows, which take about 150 life with the spears raised and about 280 without.
    EXPECT_GE(con.flechas, 25) << "the hunters hardly loosed at the lancers";
    EXPECT_GE(sin.perdida, 140) << "without their defence the lancers were hardly hurt";
    EXPECT_LT(con.perdida * 4, sin.perdida * 3)
        << "the raised spears saved the lancers no life: " << con.perdida << " lost with them, "
        << sin.perdida << " without";
}

// Steps of the recorded battle watched for the Parthians' parting shot: they ride past the ford
// under it and it runs out well within them.
constexpr int kPasosPartos = 300;

// Once the Parthians ride within shot of the axemen, their player turns them to the parting shot
// and sends them south along the bank: riding, they keep shooting into the ford, as only that
// ability lets mounted archers do.
TEST_F(RecorridoSegundaLevaTest, TheParthiansUnderThePartingShotShootIntoTheFordAsTheyRide) {
    CPartidaBatalla partida;
    ASSERT_EQ(partida.Reproducir(), 0);
    const CTropa* tropa = partida.BuscarTropa("Romanos", "Partos");
    ASSERT_TRUE(tropa);
    const int32_t id = tropa->DarHandle();
    CMundo& mundo = partida.Mundo();
    std::set<int32_t> vistas;
    int cabalgando = 0;
    int tiros = 0;
    for (int paso = 0; paso < kPasosPartos; paso++) {
        partida.Paso();
        const CTropa* t = Tropa(mundo, id);
        if (!t) {
            break;
        }
        const bool parto = t->TieneHabilidadActiva(NombreInterno("DISPARO_PARTHO")) &&
                           t->DarControl().DarEstado() == ESTADO_MOVER;
        cabalgando += parto ? 1 : 0;
        for (auto* n = mundo.DarProyectilesVolando().DarCabeza(); n; n = n->siguiente) {
            const CProyectil* p = mundo.DarIndiceProyectiles().Buscar(n->elemento);
            if (p && p->DarIdTropa() == id && vistas.insert(p->DarId()).second) {
                tiros += parto ? 1 : 0;
            }
        }
    }
    // They ride about 50 steps under it and loose about 10 arrows.
    EXPECT_GE(cabalgando, 25) << "the Parthians never rode under the parting shot";
    EXPECT_GE(tiros, 5) << "the Parthians loosed too few arrows riding under the parting shot";
}

}  // namespace
