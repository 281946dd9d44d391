// Chat lines and notices: each line is composed into one coloured wide text, filtered by who may
// read it here, added to the game screen's chat list and sounded; each notice of a game event is
// merged with a near one of its kind or kept with its minimap marker, sound, voice and line, and
// ages tick by tick until it goes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "frontend/Configuracion.h"
#include "gui/VentanaGUI.h"
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "interface/ListaMensajesChat.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/ResolverEnte.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/CerebroTropaComun.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kListaChat = "ChatMensajes";
constexpr int32_t kChatSistema = 4;
// The colour code of each kind of line (everybody, private, allies, enemies) and of the text.
constexpr const char16_t* kColoresTipoChat[] = {u"\bffff", u"\bff0f", u"\bfff2", u"\bff55"};
constexpr const char16_t* kColorTextoChat = u"\bffff";
constexpr const char16_t* kFinColor = u"\b-";

// Notices closer than this to where the camera looks are not worth telling (squared), and
// notices of the first kinds closer than this to a live one of their kind join it.
constexpr float kDistancia2AvisoMirado = 100.0f;
constexpr float kDistancia2FundirAviso = 900.0f;
// A flashing notice of a troop this close to where the camera looks (squared) has been seen.
constexpr float kDistancia2AvisoVisto = 30.0f;
// A village notice renewed while its siege lasts.
constexpr int32_t kVidaAvisoAsedio = 50;
constexpr int32_t kDestelloAvisoAsedio = 225;
constexpr const char* kCarpetaModelosAviso = ".\\OBJ\\";
constexpr const char* kModelosAviso[CInterfazJuego::kNumModelosAviso] = {
    "info_minimapa", "ataque_minimapa", "aviso_minimapa", "ataque_heroe_minimapa_r"};
constexpr int32_t kBloqueMemoriaModelos = 4096;

struct TTipoAviso {
    const char* texto;  // the system line, null for none
    int32_t voz;        // the voice cue, -1 for none
};
// By kind: 0 attacked, 1 attacking, 2 far from its way, 3 a marked point, 4 training done,
// 5 construction done, 6 a hero attacked, 7 a village besieged.
constexpr TTipoAviso kTiposAviso[] = {
    {"LTEXT_CHAT_TROOP_UNDER_ATTACK", 2},    {"LTEXT_CHAT_TROOP_ATTACK", 3},
    {nullptr, -1},                           {nullptr, -1},
    {"LTEXT_CHAT_TRAINING_COMPLETED", 5},    {"LTEXT_CHAT_CONSTRUCTION_FINISHED", 4},
    {"LTEXT_CHAT_HERO_UNDER_ATTACK", 0},     {"LTEXT_CHAT_VILLAGE_UNDER_SIEGE", 1},
};

const TTipoAviso* DarTipoAviso(int32_t tipo) {
    return tipo >= 0 && tipo < int32_t(std::size(kTiposAviso)) ? &kTiposAviso[tipo] : nullptr;
}

// Appends the text to a buffer of tamano characters: at most tamano - 1 remain, terminated.
void AnyadirTexto(char16_t* salida, const char16_t* texto, int32_t tamano) {
    if (salida == nullptr || tamano <= 0 || texto == nullptr) return;
    int32_t n = 0;
    while (n < tamano - 1 && salida[n] != u'\0') n++;
    while (n < tamano - 1 && *texto != u'\0') salida[n++] = *texto++;
    salida[n] = u'\0';
}

bool Vacio(const char16_t* texto) {
    return texto == nullptr || *texto == u'\0';
}

float Distancia2(const TVector2D& a, const TVector2D& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// The maker's entity kind, as the world fills it: a construction carries the entity's own type,
// the other notices 1 for a troop and 2 for a structure.
std::optional<TRefEnte> RefDeAviso(const TAvisoJuego& aviso) {
    if (aviso.valor == 0) return std::nullopt;
    if (aviso.tipo == AVISO_CONSTRUCCION) {
        const int32_t tipo = aviso.valor == TIPO_EA       ? REF_ESTRUCTURA
                             : aviso.valor == TIPO_UNIDAD ? REF_SOLDADO
                                                          : REF_TROPA;
        return TRefEnte{aviso.idEnte, tipo};
    }
    return TRefEnte{aviso.idEnte, aviso.valor == 2 ? REF_ESTRUCTURA : REF_TROPA};
}

// A village some of whose attackers still fight.
bool PuebloAsediado(const CMundo* mundo, const CEstructura* estructura) {
    if (estructura == nullptr || estructura->DarTipoEstructura() != PUEBLO) return false;
    for (auto* nodo = estructura->DarAtacantes().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = ResolverId(mundo, nodo->elemento);
        const CTropa* tropa = ente != nullptr ? ente->ComoTropa() : nullptr;
        if (tropa != nullptr && cerebro_tropa::EstaEnCombate(tropa)) return true;
    }
    return false;
}

// Whether an index is among the local player's civilizations.
bool EsDelJugadorLocal(const CCivilizacion* civilizacion) {
    const TJugador* jugador = DarJugadorLocal();
    if (civilizacion == nullptr || jugador == nullptr) return false;
    for (int i = 0; i < jugador->civilizaciones.DarNumElementos(); i++) {
        if (jugador->civilizaciones[i] == civilizacion->DarIndice()) return true;
    }
    return false;
}

}  // namespace

// --- chat lines ---

void CInterfazJuego::ComponerLineaChat(char16_t* salida, int32_t tamano, const char16_t* emisor,
                                       const char16_t* destinatario, const char16_t* texto,
                                       int32_t tipo, bool forzar) const {
    if (salida == nullptr || tamano <= 0) return;
    salida[0] = u'\0';
    const CMundo* mundo = HayMundo() ? DarMundo() : nullptr;
    CCivilizacion* deEmisor =
        mundo != nullptr && !Vacio(emisor) ? mundo->BuscarCivilizacionPorNombre(emisor) : nullptr;
    CCivilizacion* deDestinatario = mundo != nullptr && !Vacio(destinatario)
                                        ? mundo->BuscarCivilizacionPorNombre(destinatario)
                                        : nullptr;
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    const bool multijugador = gestorJuego != nullptr && gestorJuego->EsMultijugador();
    const bool emisorLocal =
        forzar || (deEmisor != nullptr && (!multijugador || EsDelJugadorLocal(deEmisor)));
    if (deDestinatario == nullptr) {
        if (tipo == CHAT_JUGADOR) return;
        const bool aliado = CivilizacionesAliadas(deEmisor, local);
        if (tipo == CHAT_ALIADOS && !emisorLocal && local != nullptr && !aliado) return;
        if (tipo == CHAT_ENEMIGOS && !emisorLocal && local != nullptr && aliado) return;
    } else if (!emisorLocal && !(multijugador && EsDelJugadorLocal(deDestinatario))) {
        return;
    }
    if (!Vacio(emisor)) {
        const int32_t color = deEmisor != nullptr ? deEmisor->DarIndiceColor() : 0;
        const char16_t* codigo =
            modoJuego != nullptr ? modoJuego->DarCodigoColorJugador(color) : u"";
        for (const char16_t* parte : {codigo, u" ", emisor, u" "}) {
            AnyadirTexto(salida, parte, tamano);
        }
    }
    if (tipo >= CHAT_TODOS && tipo <= CHAT_ENEMIGOS) {
        const char16_t* recipiente = tipo == CHAT_TODOS     ? DarTexto("LTEXT_CHAT_TODOS_L")
                                     : tipo == CHAT_ALIADOS ? DarTexto("LTEXT_CHAT_ALIADOS_L")
                                     : tipo == CHAT_ENEMIGOS
                                         ? DarTexto("LTEXT_CHAT_ENEMIGOS_L")
                                         : (deDestinatario != nullptr
                                                ? deDestinatario->DarNombreAncho()
                                                : u"");
        for (const char16_t* parte :
             {kColoresTipoChat[tipo], u" (", DarTexto("LTEXT_CHAT_PREPOSICION_DESTINO"), u" ",
              recipiente, u"): ", kFinColor, u" "}) {
            AnyadirTexto(salida, parte, tamano);
        }
    }
    AnyadirTexto(salida, kColorTextoChat, tamano);
    const std::u16string original = texto != nullptr ? texto : u"";
    std::u16string limpio(original.size() + 1, u'\0');
    LimpiarTextoAncho(limpio.data(), original.c_str(), true);
    AnyadirTexto(salida, limpio.c_str(), tamano);
}

void CInterfazJuego::AnyadirMensajeChat(const char16_t* texto, const char16_t* emisor,
                                        const char16_t* destinatario, int32_t tipo,
                                        bool forzar) {
    if (pantallaJuego == nullptr || pantallaJuego->BuscarHijo(kListaChat) == nullptr) return;
    char16_t linea[kLongitudLineaChat] = {};
    ComponerLineaChat(linea, kLongitudLineaChat, emisor, destinatario, texto, tipo, forzar);
    if (linea[0] == u'\0') return;
    AnyadirLineaListaChat(linea);
    if (tipo != kChatSistema) vocesUnidades.VozChat(tipo);
}

void CInterfazJuego::AnyadirMensajeChatSiActivo(const char16_t* texto, const char16_t* emisor,
                                                const char16_t* destinatario, int32_t tipo,
                                                bool forzar) {
    if (DarConfiguracion()->MOSTRAR_CHAT) {
        AnyadirMensajeChat(texto, emisor, destinatario, tipo, forzar);
    }
}

// The game's and the network's lines: never this machine's own typing.
void CInterfazJuego::AnyadirMensajeChat(int32_t tipo, const char16_t* emisor,
                                        const char16_t* texto, const char16_t* destinatario) {
    AnyadirMensajeChat(texto, emisor, destinatario, tipo, false);
}

void CInterfazJuego::AnyadirMensajeChatScript(const char16_t* texto) {
    const char16_t* script = DarTexto("LTEXT_CHAT_SCRIPT");
    AnyadirMensajeChatSiActivo(texto, script, script, CHAT_TODOS, false);
}

void CInterfazJuego::AnyadirTextoChat(const char16_t* texto) {
    if (pantallaJuego != nullptr && pantallaJuego->BuscarHijo(kListaChat) != nullptr) {
        AnyadirLineaListaChat(texto != nullptr ? texto : u"");
    }
}

// The chat list shows the line for its while; the interface keeps every line across layout
// reloads.
void CInterfazJuego::AnyadirLineaListaChat(const char16_t* linea) {
    lineasChat.emplace_back(linea);
    if (auto* lista = dynamic_cast<CListaMensajesChat*>(pantallaJuego->BuscarHijo(kListaChat))) {
        lista->AnyadirMensaje(linea);
    }
}

// --- notices ---

void CInterfazJuego::AnyadirAviso(const TAvisoJuego& nuevo) {
    auto aviso = std::make_unique<TAviso>();
    aviso->tipo = nuevo.tipo;
    aviso->destello = nuevo.destello;
    aviso->vida = nuevo.vida;
    aviso->punto = nuevo.punto;
    aviso->ref = RefDeAviso(nuevo);
    if (nuevo.color != 0) aviso->color = nuevo.color;
    AnyadirAviso(std::move(aviso));
}

void CInterfazJuego::AnyadirAviso(std::unique_ptr<TAviso> aviso) {
    if (aviso == nullptr) return;
    if (aviso->tipo == AVISO_TROPA_ATACADA || aviso->tipo == AVISO_TROPA_ATACA ||
        aviso->tipo == AVISO_ASEDIO) {
        aviso->color = kColorAvisoRojo;
    } else if (aviso->tipo == AVISO_LEJOS_DE_RUTA || aviso->tipo == AVISO_ENTRENAMIENTO ||
               aviso->tipo == AVISO_CONSTRUCCION) {
        aviso->color = kColorAvisoInfo;
    }
    if (aviso->tipo <= AVISO_LEJOS_DE_RUTA && camara != nullptr) {
        const TVector3 mira = camara->PuntoMiradoEnTerreno(camara->puntoMira, camara->angulo.x,
                                                           camara->angulo.y, camara->angulo.z);
        if (Distancia2(aviso->punto, CrearVector2D(mira.x, mira.z)) < kDistancia2AvisoMirado) {
            return;
        }
    }
    puntoUltimoAviso = aviso->punto;
    if (FundirAviso(*aviso)) return;
    CargarModeloAviso(aviso.get());
    vocesUnidades.VozAviso(aviso->punto);
    avisos.push_back(std::move(aviso));
    avisoActual = int32_t(avisos.size());
    AnunciarAviso(*avisos.back());
}

// Attacks and other events join a live notice of their kind nearby or about the same entity,
// which then moves to the new point; a hero's only by its entity.
bool CInterfazJuego::FundirAviso(const TAviso& aviso) {
    const bool porDistancia = aviso.tipo <= AVISO_LEJOS_DE_RUTA;
    if (!porDistancia && aviso.tipo != AVISO_HEROE_ATACADO) return false;
    for (std::unique_ptr<TAviso>& vivo : avisos) {
        if (vivo->tipo != aviso.tipo) continue;
        if (porDistancia && Distancia2(vivo->punto, aviso.punto) < kDistancia2FundirAviso) {
            return true;
        }
        if (aviso.ref && vivo->ref && vivo->ref->id == aviso.ref->id) {
            vivo->punto = aviso.punto;
            return true;
        }
    }
    return false;
}

void CInterfazJuego::AnunciarAviso(const TAviso& aviso) {
    const TTipoAviso* tipo = DarTipoAviso(aviso.tipo);
    if (tipo == nullptr) return;
    if (tipo->texto != nullptr) {
        std::u16string texto = DarTexto(tipo->texto);
        if (aviso.tipo == AVISO_HEROE_ATACADO) {
            const CTropa* heroe = aviso.ref ? ResolverTropa(DarMundo(), *aviso.ref) : nullptr;
            const char16_t* nombre = heroe != nullptr && heroe->DarDefUnidad() != nullptr
                                         ? DarTexto(heroe->DarDefUnidad()->nombreTraducible)
                                         : u"";
            if (const size_t marca = texto.find(u"%s"); marca != std::u16string::npos) {
                texto.replace(marca, 2, nombre);
            }
        }
        AnyadirMensajeChat(texto.c_str(), u"", u"", kChatSistema, false);
    }
    if (tipo->voz >= 0) TocarVoz(tipo->voz);
}

void CInterfazJuego::CargarModeloAviso(TAviso* aviso) {
    const int32_t hueco = aviso->tipo == AVISO_TROPA_ATACADA || aviso->tipo == AVISO_TROPA_ATACA
                              ? 1
                          : aviso->tipo == AVISO_PUNTO_MARCADO ? 2
                          : aviso->tipo == AVISO_HEROE_ATACADO ? 3
                                                               : 0;
    CMundo* mundo = DarMundo();
    auto* escenario =
        mundo != nullptr ? dynamic_cast<CEscenarioVisual*>(mundo->DarEscenarioVisual()) : nullptr;
    if (escenario == nullptr) return;
    if (modelosAviso[hueco] == nullptr &&
        escenario->CargarModelo(kCarpetaModelosAviso, kModelosAviso[hueco], &modelosAviso[hueco],
                                0) != 0) {
        modelosAviso[hueco] = nullptr;
        return;
    }
    if (memoriaModelos.DarTamBloque() == 0) {
        static_cast<void>(memoriaModelos.Init(kBloqueMemoriaModelos));
    }
    auto modelo = std::make_unique<CInstanciaModelo>();
    const TAnimacion* animacion = modelosAviso[hueco]->DarAnimacion(0);
    if (modelo->Init(modelosAviso[hueco], &memoriaModelos) != 0 || animacion == nullptr) return;
    modelo->PonerAnimacion(animacion, 0, true, 1.0f);
    aviso->modelo = std::move(modelo);
}

// A village notice lasts as long as the siege, renewed whenever it stops flashing; the others
// run out.
bool CInterfazJuego::AvisoSigue(TAviso& aviso) const {
    bool asediado = false;
    if (aviso.tipo == AVISO_ASEDIO && aviso.ref) {
        asediado = PuebloAsediado(DarMundo(), ResolverEstructura(DarMundo(), *aviso.ref));
        if (!asediado) {
            aviso.vida = 0;
        } else if (aviso.destello == 0) {
            aviso.vida = kVidaAvisoAsedio;
            aviso.destello = kDestelloAvisoAsedio;
        }
    }
    if (aviso.destello > 0) aviso.destello--;
    const bool vivo = aviso.vida > 1;
    if (aviso.vida > 0) aviso.vida--;
    return vivo || asediado;
}

void CInterfazJuego::EnvejecerAvisos() {
    for (size_t i = 0; i < avisos.size();) {
        if (AvisoSigue(*avisos[i])) {
            i++;
            continue;
        }
        if (avisoActual >= int32_t(i)) avisoActual--;
        avisos[i] = std::move(avisos.back());
        avisos.pop_back();
    }
}

void CInterfazJuego::ApagarAvisosVistos() {
    if (camara == nullptr || !HayMundo()) return;
    const TVector2D mira = camara->DarPuntoSuelo();
    for (const std::unique_ptr<TAviso>& aviso : avisos) {
        if (aviso->tipo != AVISO_TROPA_ATACADA && aviso->tipo != AVISO_TROPA_ATACA) continue;
        const CTropa* tropa = aviso->ref ? ResolverTropa(DarMundo(), *aviso->ref) : nullptr;
        if (tropa != nullptr && Distancia2(tropa->DarPosicion2D(), mira) < kDistancia2AvisoVisto) {
            aviso->destello = 0;
        }
    }
}

void CInterfazJuego::LiberarModelosAviso() {
    for (CModelo*& modelo : modelosAviso) modelo = nullptr;
    memoriaModelos.Liberar();
}
