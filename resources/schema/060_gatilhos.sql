-- Gatilhos do banco de dados Orvi.
-- Os gatilhos de MOV_ESTOQUE são criados pela atualização 9 do banco.

SET TERM ^ ;

-- Um título novo sem empresa (a parcela complementar de uma baixa parcial) fica na empresa
-- do título de origem (mesmo cliente, documento sem o sufixo "-(P)"), ou na empresa 1.
-- Sem saldo informado, o saldo em aberto é o valor do título.
CREATE TRIGGER TRG_FIN_CTARECEBER_BI FOR FIN_CTARECEBER
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.EMPRESA IS NULL) THEN
    NEW.EMPRESA = COALESCE((SELECT FIRST 1 R.EMPRESA
                              FROM FIN_CTARECEBER R
                             WHERE R.CLIENTE IS NOT DISTINCT FROM NEW.CLIENTE
                               AND R.DOCUMENTO || '-(P)' = NEW.DOCUMENTO
                               AND R.EMPRESA IS NOT NULL
                             ORDER BY R.CODIGO DESC), 1);
  IF (NEW.VALOR_SALDO IS NULL) THEN
    NEW.VALOR_SALDO = IIF(COALESCE(NEW.QUITADO, 'NAO') = 'SIM', 0, COALESCE(NEW.VALOR, 0));
END^

CREATE TRIGGER TRG_FIN_CTAPAGAR_BI FOR FIN_CTAPAGAR
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.VALOR_SALDO IS NULL) THEN
    NEW.VALOR_SALDO = IIF(COALESCE(NEW.QUITADO, 'NAO') = 'SIM', 0, COALESCE(NEW.VALOR, 0));
END^

-- A lista de pedidos grava pela visão: as colunas do pedido vão para PEDIDOS.
-- A situação ABERTO da visão corresponde à situação NORMAL gravada no pedido.
CREATE TRIGGER TRG_VIEW_PEDIDOSVENDAS_BU FOR VIEW_PEDIDOSVENDAS
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
  UPDATE PEDIDOS P
     SET P.SITUACAO = IIF(NEW.SITUACAO IS NOT DISTINCT FROM OLD.SITUACAO, P.SITUACAO,
                          IIF(NEW.SITUACAO = 'ABERTO', 'NORMAL', NEW.SITUACAO)),
         P.STATUS = NEW.STATUS,
         P.APROVADO = NEW.APROVADO,
         P.FATURADO = NEW.FATURADO,
         P.PRODUZINDO = NEW.PRODUZINDO,
         P.TIPO = NEW.TIPO,
         P.DATA = NEW.DATA,
         P.DATA_ENTREGA = NEW.DATA_ENTREGA,
         P.DOCUMENTO = NEW.DOCUMENTO,
         P.CLIENTE = NEW.CLIENTE,
         P.VENDEDOR = NEW.VENDEDOR,
         P.FORMAPAGTO = NEW.FORMA_PAGTO,
         P.TRANSPORTADORA = NEW.TRANSPORTADORA,
         P.TABELA = NEW.TABELA,
         P.OBSERVACAO = NEW.OBSERVACAO
   WHERE P.CODIGO = OLD.CODIGO;
END^

SET TERM ; ^

COMMIT;
