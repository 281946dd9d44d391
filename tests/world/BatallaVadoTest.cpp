// The sample battle at the ford played from its recorded orders without a display, each side
// seeing through its own visibility map as in a game: what a player watching it would see (the
// troops march in formation, arrows fly, blows land, soldiers fall over a long fight and leave
// corpses, one side is beaten, its leader alone at most, and the script ends the game), and the
// same world bytes from a second run and from a run saved at the middle, loaded and played on.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "combat/ComportamientoTropa.h"
#include "movement/Proyectil.h"
#include "orders/Aleatorio.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/RaizMisionMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Unidad.h"

namespace {

using batalla_muestra::CPartidaBatalla;

// Far more steps than the battle takes: the bound only stops one that never ends.
constexpr int kPasosMaximos = 6000;
// Steps in a second of game time.
constexpr int kPasosSegundo = 15;
// Steps between the world's bytes written for comparing two builds.
constexpr int kPasosHuella = 25;
// How far a soldier may stray from its place in the formation and still be in it, in cells.
constexpr float kHolguraFormacion = 1.5f;

// The scenery of a headless game, which only counts the corpses left on the ground.
class CEscenarioCadaveres : public CEscenarioVisualPrueba {
public:
    void CrearCadaver(const char*, int32_t, const TCuaternion&, const TVector3&,
                      IObjetoGrafico*) override {
        cadaveres++;
    }
    int cadaveres = 0;
};

// What a player watching the battle saw, step by step, and the world it ended in.
struct TBatallaVista {
    int pasos = 0;
    int primerGolpe = -1;
    int primeraMuerte = -1;
    int ultimaMuerte = -1;
    int pasosConFlechas = 0;
    int pasosConGolpes = 0;
    // The soldiers of the foot troops seen on the march (the troop moving, not in melee), and
    // those of them in their places.
    int marchando = 0;
    int enSuPuesto = 0;
    // How far each foot troop marched, in cells.
    float avance[2] = {};
    int cadaveres = 0;
    // The step after which the first corpse lay on the ground.
    int primerCadaver = -1;
    // The soldiers of both sides at the start, and those standing at the end.
    int soldados = 0;
    int vivos[2] = {};
    // Each side beaten: no fighting soldier left standing, its leader at most.
    bool vencido[2] = {};
    bool finalizada = false;
    bool victoria = false;
    prueba::TBytesArchivo bytes;
};

const char* const kBandos[] = {"Romanos", "Barbaros"};
// The foot troops whose march is watched, one of each side.
const char* const kMarchan[][2] = {{"Romanos", "Cohorte"}, {"Barbaros", "Guerreros"}};
// The archer troops of both sides.
const char* const kArqueros[][2] = {{"Romanos", "Sagitarios"}, {"Barbaros", "Arqueros"}};

// Whether an arrow of the archer troops is in flight.
bool HayFlechas(CMundo& mundo, const int32_t (&arqueros)[2]) {
    for (auto* n = mundo.DarProyectilesVolando().DarCabeza(); n; n = n->siguiente) {
        const CProyectil* proyectil = mundo.DarIndiceProyectiles().Buscar(n->elemento);
        if (proyectil && (proyectil->DarIdTropa() == arqueros[0] ||
                          proyectil->DarIdTropa() == arqueros[1])) {
            return true;
        }
    }
    return false;
}

// The side's soldiers standing; without its leader when conJefe is false.
int Vivos(CMundo& mundo, const char* bando, bool conJefe = true) {
    CCivilizacion* civilizacion = mundo.BuscarObjetoPorNombre(bando);
    int vivos = 0;
    for (auto* t = civilizacion ? civilizacion->DarTropas().DarCabeza() : nullptr; t;
         t = t->siguiente) {
        for (auto* u = t->elemento->DarUnidades().DarCabeza(); u; u = u->siguiente) {
            const bool cuenta = conJefe || !u->elemento->EsCenturion();
            vivos += cuenta && u->elemento->DarVida() > 0 ? 1 : 0;
        }
    }
    return vivos;
}

int64_t Vida(CMundo& mundo) {
    int64_t vida = 0;
    ParaCadaTropa(mundo.DarCivilizaciones(), [&](CTropa* tropa) {
        for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
            vida += u->elemento->DarVida();
        }
    });
    return vida;
}

class BatallaVadoTest : public ::testing::Test {
protected:
    std::string Ruta() const { return raiz.DarRaiz() + "/partida.gam"; }

    // Watches one step of the game.
    static void Mirar(CPartidaBatalla& partida, const int32_t (&arqueros)[2], int64_t* vidaAntes,
                      int* vivosAntes, TVector2D (&dondeAntes)[2], TBatallaVista* vista) {
        CMundo& mundo = partida.Mundo();
        const int paso = mundo.DarTicks();
        const int64_t vida = Vida(mundo);
        const int vivos = Vivos(mundo, kBandos[0]) + Vivos(mundo, kBandos[1]);
        if (vida < *vidaAntes) {
            vista->pasosConGolpes++;
            vista->primerGolpe = vista->primerGolpe == -1 ? paso : vista->primerGolpe;
        }
        if (vivos < *vivosAntes) {
            vista->primeraMuerte = vista->primeraMuerte == -1 ? paso : vista->primeraMuerte;
            vista->ultimaMuerte = paso;
        }
        *vidaAntes = vida;
        *vivosAntes = vivos;
        vista->pasosConFlechas += HayFlechas(mundo, arqueros) ? 1 : 0;
        for (int i = 0; i < 2; i++) {
            MirarMarcha(partida.BuscarTropa(kMarchan[i][0], kMarchan[i][1]), &dondeAntes[i],
                        &vista->avance[i], vista);
        }
    }
    // A foot troop that moved this step, not in melee: how far, its soldiers and those of them
    // in their places.
    static void MirarMarcha(CTropa* tropa, TVector2D* dondeAntes, float* avance,
                            TBatallaVista* vista) {
        if (!tropa) {
            return;
        }
        const float paso = tropa->DarPosicion2D().Diferencia(*dondeAntes).Modulo();
        *dondeAntes = tropa->DarPosicion2D();
        const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
        if (paso == 0.0f || (comportamiento && comportamiento->EnCuerpoACuerpo())) {
            return;
        }
        *avance += paso;
        for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
            const CUnidad* unidad = u->elemento;
            const TVector2D puesto =
                tropa->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna());
            vista->marchando++;
            vista->enSuPuesto +=
                unidad->DarPosicion2D().Diferencia(puesto).Modulo() <= kHolguraFormacion ? 1 : 0;
        }
    }

    // The world's bytes as a saved game holds them, then the generator's seed.
    prueba::TBytesArchivo Huella(CMundo& mundo) {
        prueba::TBytesArchivo bytes = GuardarMundo(&mundo, raiz.DarRaiz() + "/mundo.sav");
        prueba::Anyadir32(&bytes, DarSemillaAleatorio());
        return bytes;
    }

    // With VARNHOLT_HUELLAS naming a folder, the world's bytes at every checkpoint go there, one
    // file per step, so scripts/comparar-huellas can compare a change with the commit before it.
    void EscribirHuella(CMundo& mundo, int pasosJugados) {
        const char* carpeta = std::getenv("VARNHOLT_HUELLAS");
        if (!carpeta || pasosJugados % kPasosHuella != 0) {
            return;
        }
        const prueba::TBytesArchivo bytes = Huella(mundo);
        std::ofstream fichero(std::string(carpeta) + "/paso_" + std::to_string(mundo.DarTicks()),
                              std::ios::binary);
        fichero.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(fichero.good()) << carpeta;
    }

    // Plays the recorded battle until the script ends it, or up to the step given; with guardarEn
    // the game is saved at that step, and the rest is played by a game loaded from the save.
    TBatallaVista Jugar(int hasta = kPasosMaximos, int guardarEn = -1) {
        TBatallaVista vista;
        CEscenarioCadaveres escenario;
        CEscenarioCadaveres escenarioCargado;
        auto partida = std::make_unique<CPartidaBatalla>();
        partida->Mundo().PonerEscenarioVisual(&escenario);
        EXPECT_EQ(partida->Reproducir(), 0);
        TVector2D donde[2];
        int32_t arqueros[2];
        for (int i = 0; i < 2; i++) {
            CTropa* tropa = partida->BuscarTropa(kMarchan[i][0], kMarchan[i][1]);
            EXPECT_NE(tropa, nullptr) << kMarchan[i][1];
            donde[i] = tropa ? tropa->DarPosicion2D() : TVector2D{};
            CTropa* arquera = partida->BuscarTropa(kArqueros[i][0], kArqueros[i][1]);
            EXPECT_NE(arquera, nullptr) << kArqueros[i][1];
            arqueros[i] = arquera ? arquera->DarHandle() : -1;
        }
        int64_t vida = Vida(partida->Mundo());
        int vivos = Vivos(partida->Mundo(), kBandos[0]) + Vivos(partida->Mundo(), kBandos[1]);
        vista.soldados = vivos;
        for (int jugados = 1; !partida->Finalizada() && partida->Mundo().DarTicks() < hasta;
             jugados++) {
            if (partida->Mundo().DarTicks() == guardarEn) {
                EXPECT_EQ(partida->Grabador().GuardarPartida(Ruta().c_str()), 0);
                partida = std::make_unique<CPartidaBatalla>();
                partida->Mundo().PonerEscenarioVisual(&escenarioCargado);
                EXPECT_EQ(partida->Preparar(), 0);
                EXPECT_EQ(partida->Grabador().CargarPartida(Ruta().c_str()), 0);
                EXPECT_EQ(partida->Mundo().DarTicks(), guardarEn);
            }
            partida->Paso();
            Mirar(*partida, arqueros, &vida, &vivos, donde, &vista);
            if (vista.primerCadaver == -1 && escenario.cadaveres + escenarioCargado.cadaveres > 0) {
                vista.primerCadaver = partida->Mundo().DarTicks();
            }
            EscribirHuella(partida->Mundo(), jugados);
        }
        vista.pasos = partida->Mundo().DarTicks();
        vista.cadaveres = escenario.cadaveres + escenarioCargado.cadaveres;
        vista.vivos[0] = Vivos(partida->Mundo(), kBandos[0]);
        vista.vivos[1] = Vivos(partida->Mundo(), kBandos[1]);
        for (int i = 0; i < 2; i++) {
            vista.vencido[i] = Vivos(partida->Mundo(), kBandos[i], false) == 0;
        }
        vista.finalizada = partida->Finalizada();
        vista.victoria = partida->Victoria();
        vista.bytes = Huella(partida->Mundo());
        return vista;
    }

    // The battle's files come from the data tree, its recording as the target sample_data
    // wrote it.
    CRaizMisionMuestra raiz{"batalla_vado",
                            {"Misiones/Batalla/Vado.MSS", "Misiones/Batalla/Vado.scr",
                             "Misiones/Batalla/Vado.sec"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

TEST_F(BatallaVadoTest, BothSidesMarchShootFightAndOneIsBeatenBeforeTheScriptEndsTheGame) {
    const TBatallaVista vista = Jugar();
    ASSERT_TRUE(vista.finalizada) << "the script ended the game within " << kPasosMaximos
                                  << " steps; still standing: " << vista.vivos[0] << " Romans, "
                                  << vista.vivos[1] << " Gauls";
    // A leader left alone neither attacks nor can be attacked: his side is beaten with him.
    EXPECT_NE(vista.vencido[0], vista.vencido[1]) << "one side is beaten, not both";
    EXPECT_LE(std::min(vista.vivos[0], vista.vivos[1]), 1)
        << "the beaten side keeps its leader at most";
    EXPECT_EQ(vista.victoria, vista.vencido[1]) << "the script names the winner";
    EXPECT_GE(std::max(vista.avance[0], vista.avance[1]), 5.0f) << "the foot troops marched";
    ASSERT_GT(vista.marchando, 0);
    EXPECT_GE(vista.enSuPuesto * 10, vista.marchando * 8) << "most marched in their places";
    EXPECT_GE(vista.pasosConFlechas, kPasosSegundo) << "the archers' arrows were in flight";
    EXPECT_GE(vista.pasosConGolpes, kPasosSegundo) << "blows landed";
    EXPECT_GE(vista.ultimaMuerte - vista.primeraMuerte, 100) << "the dying went on";
    const int muertos = vista.soldados - vista.vivos[0] - vista.vivos[1];
    EXPECT_GE(vista.cadaveres * 2, muertos) << "the fallen left corpses";
    EXPECT_LE(vista.cadaveres, muertos);
    // The program's test finds the fallen's pictures over the ford between a little after the
    // first fall and the end: from the first half of the battle on, the world holds corpses (none
    // is ever taken back).
    ASSERT_GE(vista.primerCadaver, 0) << "no corpse";
    EXPECT_LT(vista.primerCadaver, vista.pasos / 2) << "the first corpse at step "
                                                    << vista.primerCadaver << " of " << vista.pasos;
    EXPECT_TRUE(escritorio.cajas.empty()) << escritorio.cajas.front().texto;
}

TEST_F(BatallaVadoTest, TwoRunsAndARunSavedAtTheMiddleEndInTheSameWorld) {
    const TBatallaVista primera = Jugar();
    ASSERT_TRUE(primera.finalizada);
    ASSERT_GT(primera.bytes.size(), 100u);
    const TBatallaVista segunda = Jugar();
    EXPECT_EQ(segunda.pasos, primera.pasos);
    EXPECT_EQ(PrimeraDiferencia(segunda.bytes, primera.bytes), -1);
    const TBatallaVista guardada = Jugar(primera.pasos, primera.pasos / 2);
    EXPECT_TRUE(guardada.finalizada) << "the loaded game's script ends it too";
    EXPECT_EQ(guardada.pasos, primera.pasos);
    EXPECT_EQ(PrimeraDiferencia(guardada.bytes, primera.bytes), -1);
    EXPECT_TRUE(escritorio.cajas.empty()) << escritorio.cajas.front().texto;
}

}  // namespace
