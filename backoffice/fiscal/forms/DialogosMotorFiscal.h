// Os diálogos que o motor fiscal pede à camada de telas.
#pragma once

/// Instala no motor fiscal a seleção de certificado do repositório (TFrmSelecaoCertificado) e a
/// caixa das mensagens que os serviços exibem quando "Visualizar" está ligado, e a janela de
/// status do módulo de dados das NF-e. A partida chama uma vez, antes de criar a janela
/// principal.
void InstalarDialogosMotorFiscal();
