#include "combat/ComportamientoUnidadPiqueroElite.h"

#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "world/NombresInternos.h"

// Outnumbered, the elite pikeman takes a share of each blow: the n-th *MODIFICADOR of
// "DEFENSA_INFERIORIDAD" with n attackers; past the list's end the blow lands whole.
void CComportamientoUnidadPiqueroElite::RecibirDanyo(int32_t cantidad, int32_t tipologia,
                                                     int32_t idTropaAtacante) {
    const TDefHabilidad* defensa = BuscarDefHabilidad(NombreInterno("DEFENSA_INFERIORIDAD"));
    const int32_t atacantes = DarNumAtacantes();
    if (defensa && atacantes >= 1 && atacantes <= defensa->modificadores.DarNumElementos()) {
        cantidad = static_cast<int32_t>(defensa->modificadores[atacantes - 1] *
                                        static_cast<float>(cantidad));
    }
    CComportamientoUnidadPiquero::RecibirDanyo(cantidad, tipologia, idTropaAtacante);
}
