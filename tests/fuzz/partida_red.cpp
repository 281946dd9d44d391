// Arbitrary network setup messages (setup messages of every subtype and start messages) handed to
// a host lobby and to a client lobby, each from one of four senders: neither may crash, trip a
// sanitizer or allocate by an unchecked count, whatever the order of the messages.
#include <cstddef>
#include <cstdint>

#include "frontend/Configuracion.h"
#include "frontend/MenuPartidaRed.h"
#include "frontend/ReceptorRedMenu.h"
#include "orders/BufferMensaje.h"

namespace {

// A lobby whose role the input decides; the host starts with two human players and a computer
// player, as a session would give it.
class CSalaFuzz : public CMenuPartidaRed {
public:
    explicit CSalaFuzz(bool esHost) : host(esHost) {
        const int32_t rect[4] = {0, 0, 800, 600};
        TDescControlGUI desc;
        desc.rect = rect;
        desc.nombre = "MenuPartidaRed";
        static_cast<void>(Init(nullptr, desc, ST_NORMAL, nullptr));
        HijosCreados();
        if (!host) {
            return;
        }
        for (int32_t i = 0; i < 3; i++) {
            TJugadorMenu* jugador = NuevoJugador();
            jugador->nombre[0] = char16_t(u'A' + i);
            jugador->duenyo = i < 2 ? i + 1 : 0;
            jugador->cpu = i == 2;
            jugador->equipo = i + 1;
            jugador->color = i;
            MostrarEnFilaNueva(jugador, true);
        }
    }

protected:
    bool SoyHost() const override { return host; }

private:
    bool host;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    CSalaFuzz host(true);
    CSalaFuzz cliente(false);
    CReceptorRedMenu receptorHost;
    CReceptorRedMenu receptorCliente;
    receptorHost.PonerReceptor(&host);
    receptorCliente.PonerReceptor(&cliente);
    // Each message: a byte choosing the lobby (bit 0) and the sender (bits 1-2), its length, then
    // its bytes.
    size_t i = 0;
    while (i + 2 <= tamano) {
        const uint8_t destino = datos[i];
        const size_t longitud = datos[i + 1];
        i += 2;
        const size_t n = longitud < tamano - i ? longitud : tamano - i;
        CBufferMensaje buffer;
        if (buffer.InitDesde(datos + i, int32_t(n)) != 0) {
            break;
        }
        i += n;
        CReceptorRedMenu& receptor = (destino & 1) != 0 ? receptorCliente : receptorHost;
        static_cast<void>(receptor.ProcesarMensaje((destino >> 1) & 3, &buffer));
    }
    host.End();
    cliente.End();
    DarConfiguracion()->Vaciar();
    return 0;
}
