/*
 * Fills the provider list when the menu is activated and starts a connection from the line the
 * player chooses. Each line carries the provider's index as its datum and, when TCP/IP is split
 * over several local addresses, the address as its value. Conectar reads both back, lets
 * DireccionConexion turn them and the typed text into the address string, and reports whether the
 * connection started. NotificarEvento passes the event on to the controller only after that
 * success, or when "Salir" is activated.
 */
#include "frontend/MenuMultiplayer.h"

#include "base/Texto.h"
#include "frontend/Configuracion.h"
#include "gui/ListBoxGUI.h"
#include "orders/ConexionDirectPlay.h"

namespace {

constexpr const char* kProveedores = "ListaProveedores";
constexpr const char* kEtiquetaDireccion = "DIRECCION:";

std::u16string Ancho(const char* texto) {
    char16_t ancho[kTamTextoDireccion * 2];
    return AAnchoN(ancho, texto, int(std::size(ancho)));
}

}  // namespace

// The typed address counts only for TCP/IP and gets the "DIRECCION:" label, so a typed "host1"
// gives "DIRECCION:host1". The broadcast text is returned without that label, and null and empty
// inputs are treated alike.
std::string CMenuMultiplayer::DireccionConexion(const char16_t* direccionLinea,
                                                const char16_t* ip, bool tcpip) {
    char estrecho[kTamTextoDireccion * 2];
    // An address the player typed is the one he means, whatever line he chose.
    if (ip != nullptr && ip[0] != u'\0' && tcpip) {
        AEstrechoN(estrecho, ip, int(sizeof estrecho));
        return std::string(kEtiquetaDireccion) + estrecho;
    }
    if (direccionLinea != nullptr && direccionLinea[0] != u'\0') {
        AEstrechoN(estrecho, direccionLinea, int(sizeof estrecho));
        char difusion[kTamTextoDireccion * 2];
        DarDireccionBroadcast(difusion, sizeof difusion, estrecho);
        return difusion;
    }
    return {};
}

void CMenuMultiplayer::Activar() {
    CMenuVentana::Activar();
    RellenarProveedores();
}

void CMenuMultiplayer::RellenarProveedores() {
    auto* lista = Hijo<CListBoxGUI>(kProveedores);
    // A failed enumeration returns before Vaciar, so the lines already in the list stay.
    if (lista == nullptr || EnumerarProveedores() != 0) {
        return;
    }
    lista->Vaciar();
    for (int32_t i = 0; i < NumProveedores(); i++) {
        const char16_t* nombre = DarNombreProveedor(i);
        const bool porDireccion = DarTipoProveedor(i) == kProveedorTCPIP && NumIPsLocales() > 1;
        if (!porDireccion) {
            lista->AnyadirLinea(CrearLineaListBox(nombre, nullptr, i));
            continue;
        }
        for (int32_t d = 0; d < NumIPsLocales(); d++) {
            const std::u16string direccion = Ancho(DarDireccionLocal(d));
            const std::u16string texto = std::u16string(nombre) + u" (" + direccion + u")";
            lista->AnyadirLinea(CrearLineaListBox(texto.c_str(), direccion.c_str(), i));
        }
    }
    lista->Seleccionar(DarConfiguracion()->TIPO_CONEXION, true);
}

bool CMenuMultiplayer::Conectar() {
    const auto* lista = Hijo<CListBoxGUI>(kProveedores);
    const int32_t linea = lista != nullptr ? lista->DarSeleccion() : -1;
    if (lista == nullptr || linea < 0 || linea >= lista->DarNumLineas()) {
        return false;
    }
    const int32_t proveedor = lista->DarDatoLinea(linea);
    const CControlGUI* ip = BuscarHijo("EdIP");
    const std::string direccion =
        DireccionConexion(lista->DarValorLinea(linea), ip != nullptr ? ip->DarTexto() : nullptr,
                          DarTipoProveedor(proveedor) == kProveedorTCPIP);
    if (InicializarConexion(DarProveedor(proveedor), direccion.c_str()) != 0) {
        return false;
    }
    // Stored only after the start succeeded, so a failed attempt keeps the earlier choice.
    DarConfiguracion()->TIPO_CONEXION = proveedor;
    return true;
}

bool CMenuMultiplayer::NotificarEvento(const TEventoGUI& evento) {
    if (DeControl(evento, "Salir")) {
        return EsActivacion(evento) ? PasarAlControlador(evento) : true;
    }
    const bool pedido = (DeControl(evento, kProveedores) && evento.valor == kListaActivada) ||
                        (DeControl(evento, "Aceptar") && EsActivacion(evento));
    // Only a connection that started moves the controller on.
    if (pedido && Conectar()) {
        return PasarAlControlador(evento);
    }
    return true;
}
