/*
 * Loads acknowledgement texts by kind from a definition file and, on request, puts a random one in
 * the chat with its voice, provided the sender is allied with the local civilization. One table
 * serves all its users and is counted: TomarTablaAcksCPU loads it on first use, and each
 * successful take needs one DevolverTablaAcksCPU, the last of which deletes it.
 */
#include "ai/strategies/AcksCPU.h"

#include <iterator>
#include <new>

#include "base/LectorDatos.h"
#include "base/TablaTextos.h"
#include "defs/LecturaDefiniciones.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kFicheroAcks = "Def\\DefAcksCPU.dat";
constexpr char16_t kTextoDesconocido[] = u"Unknown";

constexpr TPalabraClave kPalabrasTipos[] = {
    {ACK_CPU_APOYO, "*APOYO"},
    {ACK_CPU_PUEBLO, "*PUEBLO"},
    {ACK_CPU_AYUDAME, "*AYUDAME"},
    {ACK_CPU_NO_DISPONIBLE, "*NO_DISPONIBLE"},
    {ACK_CPU_NO_PUEDO, "*NO_PUEDO"},
};
constexpr int32_t kIdTexto = 5;
constexpr TPalabraClave kPalabrasBloque[] = {{kIdTexto, "*TEXTO"}};

// Null before the first take and again after the last return.
CTablaAcksCPU* tablaJuego = nullptr;

// A copy of the text at the end of the list; one that cannot be made is left out.
void AnyadirCopia(CLista<char16_t*>* lista, const char16_t* texto) {
    size_t longitud = 0;
    while (texto[longitud] != u'\0') {
        ++longitud;
    }
    // One extra unit holds the terminator, which the copy loop includes by running up to longitud
    // itself: four letters take five units.
    auto* copia = new (std::nothrow) char16_t[longitud + 1];
    if (!copia) {
        return;
    }
    for (size_t i = 0; i <= longitud; ++i) {
        copia[i] = texto[i];
    }
    if (!lista->Anyadir(copia)) {
        // The list did not take the copy, so it is freed here; otherwise Vaciar frees it.
        delete[] copia;
    }
}

// A kind's block: the text of each key that has one.
int LeerTextos(CLectorDatos* lector, CLista<char16_t*>* lista) {
    return LeerBloque(lector, kPalabrasBloque, [lista](int32_t id, CLectorDatos* bloque) {
        char clave[kLongitudTextoDefinicion];
        // The file holds keys, not texts. A key with no text, or an empty one, adds nothing and is
        // not reported as an error.
        if (id == kIdTexto && LeerTexto(bloque, clave)) {
            const char16_t* texto = DarTexto(clave);
            if (texto && texto[0] != u'\0') {
                AnyadirCopia(lista, texto);
            }
        }
        return 0;
    });
}

void LeerFichero(CTablaAcksCPU* tabla) {
    CLectorDatos lector;
    if (lector.Abrir(kFicheroAcks, true) != 0) {
        return;
    }
    RegistrarClaves(&lector, kPalabrasTipos);
    int32_t id;
    // The range test protects the index into textos, and reading stops at the first id outside it.
    // If the file cannot be opened the lists simply stay empty.
    while (lector.SiguientePalabraClave(&id) && id >= 0 && id < kNumTiposAckCPU) {
        (void)LeerTextos(&lector, &tabla->textos[id]);
    }
    lector.Cerrar(false);
}

IInterfazJuego* InterfazDe(const CMundo* mundo) {
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

}  // namespace

void CTablaAcksCPU::Vaciar() {
    for (CLista<char16_t*>& lista : textos) {
        while (auto* nodo = lista.DarCabeza()) {
            // The text is freed before its node, since the node holds the only pointer to it.
            delete[] nodo->elemento;
            lista.QuitarNodo(nodo);
        }
    }
}

const CLista<char16_t*>* CTablaAcksCPU::DarTextos(int32_t tipo) const {
    return tipo >= 0 && tipo < kNumTiposAckCPU ? &textos[tipo] : nullptr;
}

void CTablaAcksCPU::Enviar(CMundo* mundo, const CCivilizacion* civilizacion, int32_t tipo) const {
    const CLista<char16_t*>* lista = DarTextos(tipo);
    const CCivilizacion* local = DarCivilizacionLocal(0);
    // An unknown kind, a missing civilization or a sender not allied with the local one sends
    // nothing, and no random number is drawn.
    if (!lista || !civilizacion || !local || !CivilizacionesAliadas(local, civilizacion)) {
        return;
    }
    const char16_t* texto = DarTextoAckAleatorio(*lista);
    if (IInterfazJuego* interfaz = InterfazDe(mundo)) {
        interfaz->AnyadirMensajeChat(kChatAckCPU, civilizacion->DarNombreAncho(), texto, nullptr);
        // Voices follow the order of the kinds: kind 2 plays the number two above the first.
        interfaz->TocarVoz(kVozPrimerAckCPU + tipo);
    }
}

void CargarAcksCPU(CTablaAcksCPU* tabla) {
    tabla->Vaciar();
    LeerFichero(tabla);
    tabla->cargada = true;
    // This already counts the caller that triggered the load, so the first take adds nothing more.
    tabla->referencias = 1;
}

// The returned text still belongs to the list and lasts only until the table is emptied.
const char16_t* DarTextoAckAleatorio(const CLista<char16_t*>& lista) {
    const int32_t n = lista.DarNumElementos();
    if (n == 0) {
        return kTextoDesconocido;
    }
    // Only the machines whose player is allied draw: the shared sequence must not move.
    const bool congelado = EstaAleatorioCongelado();
    PonerAleatorioCongelado(true);
    int32_t r = AleatorioEntero(n);
    // The earlier state is put back rather than simply unfrozen, because the caller may have
    // frozen the sequence already.
    PonerAleatorioCongelado(congelado);
    // Keeps the walk inside the list: with three texts a draw of 3 becomes 2, the last node.
    if (r >= n) {
        r = n - 1;
    }
    const auto* nodo = lista.DarCabeza();
    for (int32_t i = 0; i < r; ++i) {
        nodo = nodo->siguiente;
    }
    return nodo->elemento;
}

CTablaAcksCPU* TomarTablaAcksCPU() {
    if (tablaJuego) {
        ++tablaJuego->referencias;
        return tablaJuego;
    }
    tablaJuego = new (std::nothrow) CTablaAcksCPU;
    // If the table cannot be made the caller gets null, and the next take tries again.
    if (tablaJuego) {
        CargarAcksCPU(tablaJuego);
    }
    return tablaJuego;
}

void DevolverTablaAcksCPU() {
    // After two takes the count is 2: the first return lowers it to 1 and keeps the table, the
    // second reaches 0 and deletes it.
    if (tablaJuego && --tablaJuego->referencias < 1) {
        delete tablaJuego;
        tablaJuego = nullptr;
    }
}

CTablaAcksCPU* DarTablaAcksCPU() { return tablaJuego; }
