#pragma once
// The file system: the data root, the archives opened under it and the existence queries. Names
// are written Windows-style ("Def\Tropas.dat"); a relative name is taken under the data root,
// and one that would climb out of it with ".." is refused. Reading looks for the plain file
// first, then in the ".zip" archives of the data root, then in its ".pak" archives, through the
// archive reader plugin when it could be loaded (else only plain files are read).
#include <cstddef>

#include "base/Lista.h"

namespace zipdll {
class Archive;
}

constexpr int kTamRuta = 256;
// Room for a date text "dd/mm/yyyy hh:mm:ss".
constexpr int kTamFechaFichero = 20;

// Reads the base folder from the registry value "Raiz" under "Paths" (falling back to the
// machine-wide settings), or takes the current folder; then opens the archives of the base
// folder followed by the suffix (start-up passes "\Data"). Returns 0.
[[nodiscard]] int IniciarSistemaFicheros(const char* sufijo);
// Makes raiz the data root (and the base folder, when there is none yet), loads the archive
// reader plugin from the root, else from the program's folder, and opens the root's archives.
// Returns 0, also when the plugin is missing.
[[nodiscard]] int AbrirArchivos(const char* raiz);
// Opens every archive of the data root whose name ends with the extension (".zip"), in the order
// of the listing; those that fail to open are left out.
void AbrirArchivosPorExtension(const char* extension);
// Closes every archive and unloads the plugin. Files opened inside archives must be closed first.
void CerrarArchivos();
bool ArchivosAbiertos();
// True when the archive reader plugin is loaded.
bool HayLectorArchivos();

const char* DarRaizDatos();
void PonerRaizDatos(const char* raiz);
// Copies the base folder into salida (kTamRuta characters).
void DarDirectorioBase(char* salida);
// The folder searched for the plugin after the data root; the program's own folder unless set
// (an empty or null text sets it back).
void PonerCarpetaPrograma(const char* carpeta);

// True for names that are not taken under the data root: "/x", "\x" and "c:...".
bool EsRutaAbsoluta(const char* ruta);
// The name as a full path: an absolute one as it is, a relative one under the data root. 1 for a
// null or empty name, a relative name that climbs out of the root, or one that does not fit in
// tamano characters; 0 otherwise.
[[nodiscard]] int RutaBajoRaiz(const char* nombre, char* salida, size_t tamano);
// True when ruta begins with the first longitud characters of carpeta (any letter case, either
// separator) followed by a separator.
bool EmpiezaPorCarpeta(const char* ruta, const char* carpeta, size_t longitud);
// The rest of an absolute name that begins with the data root and a separator (any letter case,
// either separator); null when it does not.
const char* QuitarPrefijoRaiz(const char* nombre);

// True when the file exists on disk (absolute, or under the data root) or in an archive. fecha
// (null, or kTamFechaFichero characters) gets its last write time as "dd/mm/yyyy hh:mm:ss", in
// local time for a plain file and as the archive stores it for an entry.
bool ExisteFichero(const char* nombre, char* fecha);
// The same, in the archives only; an absolute name under the data root is looked for by its
// root-relative rest.
bool ExisteEnArchivos(const char* nombre, char* fecha);
// Locates a root-relative name in the archives, in their order: the first archive that has it
// gives its entry (entrada); null when none has it or the first that has it fails to open it.
zipdll::Archive* BuscarEnArchivos(const char* nombre, int* entrada);
// The open archives in their order (for the listings).
CLista<zipdll::Archive*>& DarArchivos();
