// Arbitrary bytes read as the interface's block of a saved game, with its camera, order watches,
// tutorial and voice-over queue, into an interface built from the sample layout over a small
// world: the load must neither crash nor trip a sanitizer. A block that loads is ticked, saved,
// loaded again and saved again, and both saves must be the same bytes; after a load that fails
// the interface is saved, which walks every list it keeps: none may point at a dropped record.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "base/SistemaFicheros.h"
#include "frontend/Configuracion.h"
#include "interface/Camara.h"
#include "interface/EscenaInterfaz.h"
#include "interface/InterfazJuego.h"
#include "map/MapaLogico.h"
#include "tests/CarpetasPrueba.h"
#include "tests/fuzz/MundoFuzz.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "world/Ente.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 20;

// The game around the interface: a loaded world of flat cells, the camera over it and the cut
// scene's side, made once and kept for every input.
struct TPartida {
    CMundo mundo;
    CCamara camara;
    CModoJuegoInterfazPrueba modo;
    CEscenaInterfaz escena;
    CServiciosShellPrueba shell;
};

TPartida* Partida() {
    static TPartida* partida = [] {
        PonerRaizDatos(VARNHOLT_DATA);
        auto* nueva = new TPartida;
        fuzz::Exigir(fuzz::IniciarMundo(&nueva->mundo, kLado, kLado) &&
                         nueva->mundo.DarAlturasTerreno().Init(kLado, kLado) == 0 &&
                         nueva->camara.Init() == 0,
                     "the world or the camera cannot be made");
        nueva->mundo.PonerCargado(true);
        nueva->camara.PonerMapa(&nueva->mundo.DarMapa());
        nueva->modo.mundo = &nueva->mundo;
        nueva->escena.Init(&nueva->camara, nullptr);
        DarConfiguracion()->GAME_RES = 2;
        return nueva;
    }();
    return partida;
}

// The interface of one input, made afresh so that no input leaves anything for the next.
bool IniciarInterfaz(CInterfazJuego* interfaz) {
    TPartida* partida = Partida();
    partida->modo.interfaz = interfaz;
    partida->mundo.PonerModoJuego(&partida->modo);
    if (interfaz->Init(&partida->modo, 0) != 0) return false;
    interfaz->PonerCamara(&partida->camara);
    interfaz->PonerEscena(&partida->escena);
    interfaz->Redimensionar(1024, 768);
    return true;
}

void TerminarInterfaz(CInterfazJuego* interfaz) {
    TPartida* partida = Partida();
    interfaz->Liberar();
    partida->mundo.PonerModoJuego(nullptr);
    partida->modo.interfaz = nullptr;
    partida->camara.VaciarOrdenes();
    partida->escena.VaciarLocuciones();
}

int Pasar(const std::string& ruta, bool escribir, CInterfazJuego* interfaz) {
    CContextoSerializacion contexto;
    contexto.PonerMundo(&Partida()->mundo);
    return fuzz::Pasar(ruta, escribir, interfaz, &contexto);
}

std::string Leer(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// References with and without markers, groups, notices with and without an entity, camera
// orders, a watch, a tutorial with its panel, a tip, a voice-over at a synchronisation point
// and a private chat recipient.
void GuardarSemillas(const char* carpeta) {
    CInterfazJuego interfaz;
    fuzz::Exigir(IniciarInterfaz(&interfaz), "the seed's interface cannot be made");
    interfaz.RegistrarEnte(101, TIPO_TROPA, 1);
    interfaz.RegistrarEnte(102, TIPO_TROPA, 0);
    static_cast<void>(interfaz.RegistrarUnidad(103));
    interfaz.AsignarNumeroGrupo(2, 101);
    interfaz.AsignarNumeroGrupo(2, 102);
    TAvisoJuego aviso;
    aviso.tipo = AVISO_CONSTRUCCION;
    aviso.vida = 225;
    aviso.destello = 50;
    aviso.idEnte = 101;
    aviso.valor = TIPO_TROPA;
    aviso.punto = CrearVector2D(3.0f, 4.0f);
    interfaz.AnyadirAviso(aviso);
    aviso.tipo = AVISO_PUNTO_MARCADO;
    aviso.valor = 0;
    aviso.punto = CrearVector2D(15.0f, 2.0f);
    interfaz.AnyadirAviso(aviso);
    CCamara& camara = Partida()->camara;
    camara.EncolarPuntoMira(CrearVector3(4.0f, 0.0f, 4.0f), 500.0f);
    camara.EncolarPausa(250.0f);
    interfaz.DarVigilanciaOrdenes()->VigilarTipoUnidad(22, 7, "Legion", nullptr);
    interfaz.AnyadirPasoTutorial("LTEXT_PASO_UNO", "LTEXT_TITULO_UNO");
    interfaz.CrearPanelTutorial(-1, -1);
    interfaz.AnyadirTip("LTEXT_TIP", "LTEXT_TIP_TITULO");
    Partida()->escena.AnyadirLocucion("VOZ1", "LTEXT_VOZ", 2000, 0, 0);
    Partida()->escena.AnyadirPuntoSincronia();
    interfaz.PonerDestinatarioChat(CHAT_JUGADOR, u"Galia");
    for (int i = 0; i < 3; i++) interfaz.Tick();
    fuzz::Exigir(Pasar(std::string(carpeta) + "/partida.sav", true, &interfaz) == 0,
                 "the seed does not save");
    TerminarInterfaz(&interfaz);
}

void Cargar(const std::string& entrada) {
    CInterfazJuego interfaz;
    if (!IniciarInterfaz(&interfaz)) return;
    const std::string primera = entrada + ".primera";
    const std::string segunda = entrada + ".segunda";
    if (Pasar(entrada, false, &interfaz) == 0) {
        for (int i = 0; i < 3; i++) interfaz.Tick();
        fuzz::Exigir(Pasar(primera, true, &interfaz) == 0, "a block that loaded does not save");
        fuzz::Exigir(Pasar(primera, false, &interfaz) == 0,
                     "the save of a loaded block does not load");
        fuzz::Exigir(Pasar(segunda, true, &interfaz) == 0, "a reloaded block does not save");
        fuzz::Exigir(Leer(primera) == Leer(segunda), "a block changed through a load and a save");
    } else {
        static_cast<void>(Pasar(primera, true, &interfaz));
    }
    std::remove(primera.c_str());
    std::remove(segunda.c_str());
    TerminarInterfaz(&interfaz);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (const char* carpeta = fuzz::CarpetaSemillas()) GuardarSemillas(carpeta);
    const std::string entrada = fuzz::EscribirTemporal("interfaz.sav", datos, tamano);
    if (entrada.empty()) return 0;
    Cargar(entrada);
    std::remove(entrada.c_str());
    return 0;
}
