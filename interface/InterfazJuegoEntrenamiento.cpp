// The training structures' word to the interface: a queue entry that cannot go on is told to
// its local owner once, as a system line with the refusal's text and a voice cue.
#include "interface/InterfazJuego.h"
#include "structures/EstructuraEntrenamiento.h"
#include "troops/Civilizacion.h"

namespace {

constexpr int32_t kVozEntrenamientoBloqueado = 6;
constexpr int32_t kTipoLineaSistema = 4;
constexpr int kTamTextoRechazo = 256;

}  // namespace

void CInterfazJuego::AvisarEntrenamientoBloqueado(const CEstructura* estructura,
                                                  const TDefUnidad* tipo, int32_t numero) {
    const auto* entrenamiento = dynamic_cast<const CEstructuraEntrenamiento*>(estructura);
    const CCivilizacion* duenyo = estructura != nullptr ? estructura->DarCivilizacion() : nullptr;
    if (entrenamiento == nullptr || duenyo == nullptr || !duenyo->EsLocal()) return;
    char16_t texto[kTamTextoRechazo] = {};
    CEstructuraEntrenamiento::DarTextoRechazo(entrenamiento->ComprobarEntrenamiento(numero, tipo),
                                             texto, kTamTextoRechazo);
    AnyadirMensajeChat(kTipoLineaSistema, u"", texto, nullptr);
    TocarVoz(kVozEntrenamientoBloqueado);
}

