// El bosque de Teutoburgo: Varo saca tres legiones de su campamento de verano para castigar la
// aldea de Arminio; los queruscos le esperan en los bosques que flanquean el camino.
{
	*NOMBRE_MISION LTEXT_MISION_BARBAROS_01
	*DESCRIPCION LTEXT_DESC_MISION_BARBAROS_01

	// El mapa de 64 x 64 casillas: el campamento de Varo al este, el camino que sale de su puerta
	// hacia el oeste entre dos bosques hasta el puesto romano de Aliso, la aldea querusca al norte
	// tras otro bosque. Los ficheros del escenario los escriben los generadores de tools/.
	*ESCENARIO
	{
		*VISUAL "Mapas\Barbaros01\Barbaros01.ter"
		*MINIMAPA "Mapas\Barbaros01\Barbaros01_minimapa.tga"
		*LOGICO "Mapas\Barbaros01\Barbaros01.log"
		*OBJETOS "Mapas\Barbaros01\Barbaros01.mob"
		*PRADERAS "Mapas\Barbaros01\Barbaros01.PRA"
		*MURALLAS "Mapas\Barbaros01\Barbaros01.mur"
		*ESQUIVABLES "Mapas\Barbaros01\Barbaros01.esq"
		*DATOS_IA "Mapas\Barbaros01\Barbaros01.ia"
		*SCRIPT "Misiones\Barbaros\Barbaros01.scr"
		*CONFIG_TERRENO TEMPLADO
	}

	*MUSICA { *TIPO "MROM" }
	*MUSICA_BATALLA { *TIPO "MBAT" }

	*SONIDO
	{
		*TIPO "BOSQ"
		*POSICION 24 0 38
		*POSICION 28 0 24
		*VOLUMEN 0.8
	}

	// El humo de la aldea y las hogueras del campamento romano.
	*SISTEMAS_PARTICULAS
	{
		*GENERADOR 34 0 55 HUMO_CHIMENEA 1.0
		*GENERADOR 56 0 30 FUEGO 1.0
	}

	// Zonas que lee el script: el paso entre los bosques, donde la columna se deshace, y Aliso,
	// el refugio de los romanos; la aldea solo guia a la camara.
	*ZONA_LOGICA
	{
		*TIPO POLIGONAL
		*DATA
		{
			*POSICION 18 28
			*POSICION 34 28
			*POSICION 34 36
			*POSICION 18 36
			*NOMBRE "Paso"
		}
	}
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 10 36
			*RADIO 6
			*NOMBRE "Aliso"
		}
	}
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 34 50
			*RADIO 5
			*NOMBRE "AldeaQuerusca"
			*ZONA_GUIA
		}
	}

	// La senda que rondan los auxiliares: por el bosque del sur y de vuelta.
	*BANCO_RUTAS
	{
		*RUTA
		{
			*NOMBRE "SendaSur"
			*ID 0x1
			*TIPO PING_PONG
			*ESCALAS
			{
				*NODO_GOTO { *ID 0 *POSICION 36 26 *TIEMPO_ESPERA 2000 }
				*NODO_GOTO { *ID 1 *POSICION 28 28 }
				*NODO_GOTO { *ID 2 *POSICION 20 27 *TIEMPO_ESPERA 2000 }
			}
		}
	}

	// El jugador: Arminio y sus queruscos, emboscados en lo espeso del bosque del norte y del del
	// sur, donde la columna no los ve hasta que entra en el bosque (en la linde clara del sur la
	// veian desde el camino, caia sobre ellos y se deshacia antes de la emboscada); los arqueros
	// esperan tras el bosque del norte y los jinetes junto a la aldea. El druida reza junto a
	// Arminio: ciega, nubla, llama a los lobos del bosque y roba el mana.
	*CIVILIZACION
	{
		*NOMBRE "Queruscos"
		*HUMANA
		*RAZA Barbaros
		*COLOR 1
		*CAMARA 28 36
		*MAX_CENTURIONES 1
		*PUNTOS_HONOR_INICIAL 100
		*TROPA
		{
			*TIPO JEFE_GALO
			*NOMBRE "Arminio"
			*NOMBRE_UNIDAD "Hermann"
			*POSICION 25 0 41
			*ORIENTACION 3.14
			*UNIDADES 1
			*FORMACION JEFE_GALO_DEFAULT
			*EXPERIENCIA_INICIAL 50
		}
		*TROPA
		{
			*TIPO HACHERO_GERMANO
			*NOMBRE "Hacheros"
			*POSICION 29 0 37
			*ORIENTACION 3.14
			*UNIDADES 16
			*FORMACION HACHERO_GERMANO_DEFAULT
		}
		*TROPA
		{
			*TIPO HACHERO_GERMANO
			*NOMBRE "HacherosSur"
			*POSICION 27 0 22
			*ORIENTACION 0.0
			*UNIDADES 16
			*FORMACION HACHERO_GERMANO_DEFAULT
		}
		*TROPA
		{
			*TIPO GUERRERO_GALO
			*NOMBRE "Guerreros"
			*POSICION 25 0 24
			*ORIENTACION 0.0
			*UNIDADES 16
			*FORMACION GUERRERO_GALO_DISPERSA
		}
		*TROPA
		{
			*TIPO ARQUERO_BARBARO
			*NOMBRE "Arqueros"
			*POSICION 22 0 46
			*ORIENTACION 3.14
			*UNIDADES 12
			*FORMACION ARQUERO_BARBARO_DISPERSA
		}
		*TROPA
		{
			*TIPO JINETE_GERMANO
			*NOMBRE "Jinetes"
			*POSICION 30 0 49
			*ORIENTACION 1.57
			*UNIDADES 10
			*FORMACION JINETE_GERMANO_CUNYA
		}
		*TROPA
		{
			*TIPO DRUIDA
			*NOMBRE "Druida"
			*POSICION 23 0 38
			*ORIENTACION 3.14
			*UNIDADES 1
			*FORMACION DRUIDA_DEFAULT
		}
		*TROPA
		{
			*TIPO EXPLORADOR_GERMANO
			*NOMBRE "ExploradorQuerusco"
			*POSICION 20 0 44
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION EXPLORADOR_GERMANO_DEFAULT
		}
	}

	// Los romanos: Varo y su guardia con dos cohortes y los sagitarios (la columna), los
	// exploradores y los batidores, los equites que buscan a Arminio, la patrulla del sur (sus
	// velites al pie del bosque del suroeste, donde se esconden de quien los supere, y sus
	// sagitarios en la esquina del mapa, que salen a explorar), la reserva acampada al sur y la
	// guarnicion de Aliso con su prefecto.
	*CIVILIZACION
	{
		*NOMBRE "Romanos"
		*RAZA Romanos
		*COLOR 0
		*CAMARA 45 32
		*TROPA
		{
			*TIPO CENTURION_ROMANO
			*NOMBRE "Varo"
			*NOMBRE_UNIDAD "Quintilio"
			*POSICION 45 0 31.5
			*ORIENTACION 4.71
			*UNIDADES 1
			*FORMACION CENTURION_ROMANO_DEFAULT
			*PROPIEDADES "GRUPO Columna"
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "GuardiaVaro"
			*POSICION 47 0 31.5
			*ORIENTACION 4.71
			*UNIDADES 6
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO Columna"
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "PrimeraCohorte"
			*POSICION 42 0 34
			*ORIENTACION 4.71
			*UNIDADES 10
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO Columna"
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "SegundaCohorte"
			*POSICION 42 0 29
			*ORIENTACION 4.71
			*UNIDADES 10
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO Columna"
		}
		*TROPA
		{
			*TIPO SAGITARIO
			*NOMBRE "Sagitarios"
			*POSICION 45 0 35
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION SAGITARIO_DISPERSA
			*PROPIEDADES "GRUPO Columna"
		}
		*TROPA
		{
			*TIPO EXPLORADOR_ROMANO
			*NOMBRE "ExploradorRomano"
			*POSICION 48 0 27
			*ORIENTACION 4.71
			*UNIDADES 1
			*FORMACION EXPLORADOR_ROMANO_DEFAULT
		}
		*TROPA
		{
			*TIPO VELITE
			*NOMBRE "Batidores"
			*POSICION 40 0 38
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION VELITE_DISPERSA
			*PROPIEDADES "GRUPO Batidores"
		}
		*TROPA
		{
			*TIPO EQUITE
			*NOMBRE "Equites"
			*POSICION 39 0 19
			*ORIENTACION 4.71
			*UNIDADES 6
			*FORMACION EQUITE_CUNYA
			*PROPIEDADES "GRUPO Cazadores"
		}
		*TROPA
		{
			*TIPO VELITE
			*NOMBRE "PatrullaVelites"
			*POSICION 19 0 9
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION VELITE_DISPERSA
			*PROPIEDADES "GRUPO Patrulla"
		}
		*TROPA
		{
			*TIPO SAGITARIO
			*NOMBRE "PatrullaSagitarios"
			*POSICION 5 0 5
			*ORIENTACION 4.71
			*UNIDADES 6
			*FORMACION SAGITARIO_DISPERSA
			*PROPIEDADES "GRUPO Patrulla"
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "Reserva"
			*POSICION 53 0 20
			*ORIENTACION 4.71
			*UNIDADES 10
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO Reserva"
		}
		*TROPA
		{
			*TIPO CENTURION_ROMANO
			*NOMBRE "Prefecto"
			*POSICION 12 0 33
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION CENTURION_ROMANO_DEFAULT
			*PROPIEDADES "GRUPO Aliso"
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "GuarnicionAliso"
			*POSICION 14 0 32
			*ORIENTACION 1.57
			*UNIDADES 10
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO Aliso"
		}
	}

	// Los auxiliares germanos de Roma: los lleva el guion; rondan la senda del sur, acechan en
	// el bosque de la aldea, sus arqueros se ponen a cubierto junto a Aliso y su vigia, al pie de
	// la colina, suelta su halcon sobre el bosque.
	*CIVILIZACION
	{
		*NOMBRE "Auxiliares"
		*RAZA Romanos
		*COLOR 2
		*CAMARA 28 26
		*TROPA
		{
			*TIPO VELITE
			*NOMBRE "Ronda"
			*POSICION 36 0 25
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION VELITE_DISPERSA
			*PROPIEDADES "GRUPO Ronda"
		}
		*TROPA
		{
			*TIPO SAGITARIO
			*NOMBRE "Acecho"
			*POSICION 35 0 41
			*ORIENTACION 3.14
			*UNIDADES 8
			*FORMACION SAGITARIO_DISPERSA
			*PROPIEDADES "GRUPO Acecho"
		}
		// Los legionarios del acecho son su cebo: salen al enemigo que ven y vuelven corriendo,
		// para que su perseguidor caiga en las flechas de los sagitarios escondidos.
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "AcechoLegionarios"
			*POSICION 37 0 42
			*ORIENTACION 3.14
			*UNIDADES 4
			*FORMACION LEGIONARIO_DEFAULT
			*PROPIEDADES "GRUPO Acecho"
		}
		*TROPA
		{
			*TIPO SAGITARIO
			*NOMBRE "ArquerosAliso"
			*POSICION 16 0 40
			*ORIENTACION 1.57
			*UNIDADES 6
			*FORMACION SAGITARIO_DISPERSA
			*PROPIEDADES "GRUPO Cubierto"
		}
		*TROPA
		{
			*TIPO EXPLORADOR_ROMANO
			*NOMBRE "Vigia"
			*POSICION 49 0 45
			*ORIENTACION 3.14
			*UNIDADES 1
			*FORMACION EXPLORADOR_ROMANO_DEFAULT
			*PROPIEDADES "GRUPO Vigia"
		}
	}

	// La aldea querusca, con su guarnicion: Varo la quiere arrasar.
	*ESTRUCTURA
	{
		*DEFINICION PUEBLO_GALO
		*VISUAL PUEBLO_GALO1
		*NOMBRE "Aldea"
		*POSICION 34.5 0 55.5
		*ORIENTACION 0.0
		*HABITANTES 120
		*PUNTO_SALIDA 0.0 0.0 -4.0
		*PUNTO_ANEXO 0.0 0.0 -6.5
	}
	*ESTRUCTURA
	{
		*DEFINICION GUARNICION
		*NOMBRE "GuarnicionAldea"
		*CIVILIZACION_ESTR "Queruscos"
		*PUEBLO_GUARNICION "Aldea"
		*POSICION 34.5 0 49.5
	}

	// Aliso, el puesto romano del oeste, camino del Rin.
	*ESTRUCTURA
	{
		*DEFINICION PUEBLO_GALO
		*VISUAL PUEBLO_GALO1
		*NOMBRE "Aliso"
		*POSICION 9.5 0 40.5
		*ORIENTACION 0.0
		*HABITANTES 120
		*PUNTO_SALIDA 0.0 0.0 -4.0
		*PUNTO_ANEXO 0.0 0.0 -6.5
	}
	*ESTRUCTURA
	{
		*DEFINICION GUARNICION
		*NOMBRE "GuarnicionRomana"
		*CIVILIZACION_ESTR "Romanos"
		*PUEBLO_GUARNICION "Aliso"
		*POSICION 9.5 0 34.5
	}

	// La torre de Aliso, que vigila el bosque del suroeste.
	*ESTRUCTURA
	{
		*DEFINICION TORRE_DEFENSA
		*NOMBRE "TorreAliso"
		*CIVILIZACION_ESTR "Romanos"
		*POSICION 17 0 45
	}

	// La puerta del campamento de Varo, abierta al camino.
	*ESTRUCTURA
	{
		*DEFINICION PUERTA_FORTALEZA
		*NOMBRE "PuertaCampamento"
		// Girada hacia fuera, su rejilla cae en las casillas 31 y 32.
		*POSICION 50.5 0 31.99
		*ORIENTACION 3.14159
	}
	*ESTRUCTURA
	{
		*DEFINICION TEJADO_PUERTA
		*NOMBRE "TejadoPuerta"
		*POSICION 50.5 0 32.0
		*ORIENTACION 3.14159
	}

	// Los lobos del bosque y los ciervos de los claros.
	*CRITTER { *TIPO LOBO *POSICION 26 0 22 *ORIENTACION 4.0 }
	*CRITTER { *TIPO LOBO *POSICION 24 0 24 *ORIENTACION 3.5 }
	*CRITTER { *TIPO LOBO *POSICION 15 0 20 *ORIENTACION 1.0 }
	*CRITTER { *TIPO ARDILLA *POSICION 27.5 0 40.5 *ORIENTACION 3.1 }
	*CRITTER { *TIPO CIERVO *POSICION 6 0 47 *ORIENTACION 0.5 }
	*CRITTER { *TIPO CIERVO_MIEDOSO *POSICION 47 0 9 *ORIENTACION 0.3 }
	*CRITTER { *TIPO CIERVO_MIEDOSO *POSICION 47 0 11 *ORIENTACION 0.8 }

	*PUNTOS_CAMARA
	{
		*POS "Paso" 20 24 24 28 0 32
	}

	// Facil: una segunda partida de guerreros en el bosque del norte.
	*VARIANTE
	{
		*DIFICULTAD 0
		*CIVILIZACION
		{
			*NOMBRE "Queruscos"
			*TROPA
			{
				*TIPO GUERRERO_GALO
				*NOMBRE "Guerreros2"
				*POSICION 22 0 40
				*ORIENTACION 3.14
				*UNIDADES 12
				*FORMACION GUERRERO_GALO_DISPERSA
			}
		}
	}

	// Normal: una tercera partida de velites, en el claro al sur del campamento, ronda con la
	// patrulla del sur.
	*VARIANTE
	{
		*DIFICULTAD 1
		*CIVILIZACION
		{
			*NOMBRE "Romanos"
			*TROPA
			{
				*TIPO VELITE
				*NOMBRE "PatrullaVelites2"
				*POSICION 40 0 11
				*ORIENTACION 4.71
				*UNIDADES 6
				*FORMACION VELITE_DISPERSA
				*PROPIEDADES "GRUPO Patrulla"
			}
		}
	}

	// Dificil: la patrulla es mayor y una tercera cohorte marcha con Varo.
	*VARIANTE
	{
		*DIFICULTAD 2
		*CIVILIZACION
		{
			*NOMBRE "Romanos"
			*TROPA
			{
				*TIPO VELITE
				*NOMBRE "PatrullaVelites2"
				*POSICION 40 0 11
				*ORIENTACION 4.71
				*UNIDADES 10
				*FORMACION VELITE_DISPERSA
				*PROPIEDADES "GRUPO Patrulla"
			}
			*TROPA
			{
				*TIPO LEGIONARIO
				*NOMBRE "TerceraCohorte"
				*POSICION 46 0 38
				*ORIENTACION 4.71
				*UNIDADES 12
				*FORMACION LEGIONARIO_DEFAULT
				*PROPIEDADES "GRUPO Columna"
			}
		}
	}
}
